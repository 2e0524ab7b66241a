/*
 * Copies grip on the first call only, so later edits to grip do not reach the cars.
 */
#include "vehicle/surface_manager.hpp"

namespace tarmac {

std::shared_ptr<const grip_Datas> SurfaceManager::table() {
    if (!shared_.table) shared_.table = std::make_shared<const grip_Datas>(grip);
    return shared_.table;
}

}  // namespace tarmac
