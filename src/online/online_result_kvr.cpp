/*
 * Fills one result row from values the caller has already formatted; only the rank is turned into
 * text here. Each text is tested on its own, so a row may leave out some columns.
 */
#include "online/online_result_kvr.hpp"

#include "platform/ui/text.hpp"

namespace tarmac {

void OnlineResult_KVR::describe(FieldList<OnlineResult_KVR>& f) {
    f.field<&OnlineResult_KVR::txtPos>("txtPos");
    f.field<&OnlineResult_KVR::txtName>("txtName");
    f.field<&OnlineResult_KVR::txtTime>("txtTime");
    f.field<&OnlineResult_KVR::txtPoints>("txtPoints");
}

void OnlineResult_KVR::show(int rank, const std::string& name, const std::string& time, const std::string& points) {
    if (txtPos) txtPos->text = std::to_string(rank);
    if (txtName) txtName->text = name;
    if (txtTime) txtTime->text = time;
    if (txtPoints) txtPoints->text = points;
}

}  // namespace tarmac
