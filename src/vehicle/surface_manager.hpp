#pragma once
// Holds the track's surface table on the scene object "Surface_Manager"; every car takes it
// on its first frame.
#include <memory>

#include "platform/core/component.hpp"
#include "vehicle/grip_datas.hpp"

namespace tarmac {

class SurfaceManager : public Component {
    TARMAC_COMPONENT(SurfaceManager)

    grip_Datas grip;

    static void describe(FieldList<SurfaceManager>& f) { f.field<&SurfaceManager::grip>("grip"); }

    // The table as the cars share it: a snapshot of `grip` taken on first use, so the cars
    // keep a valid table even if this object goes away before them.
    std::shared_ptr<const grip_Datas> table();

private:
    // Runtime share of the table; a copy of the component starts without one.
    struct Shared {
        std::shared_ptr<const grip_Datas> table;
        Shared() = default;
        Shared(const Shared&) {}
        Shared& operator=(const Shared&) { return *this; }
    };
    Shared shared_;
};

}  // namespace tarmac
