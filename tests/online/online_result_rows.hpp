#pragma once
// The rows an online result page lists, as the player reads them: rank, driver, time, points.
#include <ostream>
#include <string>
#include <vector>

#include "online/online_result_kvr.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/text.hpp"

namespace tarmac::online_results_test {

struct Row {
    std::string rank, name, time, points;
    friend bool operator==(const Row&, const Row&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Row& r) {
        return out << "[" << r.rank << " | " << r.name << " | " << r.time << " | " << r.points << "]";
    }
};

// The rows under the page's row container that are not on their way out, top down.
inline std::vector<Row> rowsOf(const ResultPageOnlineMulti_KVR& page) {
    std::vector<Row> out;
    if (!page.resultScrollView) return out;
    for (const auto& child : page.resultScrollView->children()) {
        if (child->destroyPending()) continue;
        const auto* row = child->get<OnlineResult_KVR>();
        if (!row) continue;
        auto text = [](const Ref<ui::Text>& t) { return t ? t->text : std::string("<none>"); };
        out.push_back({text(row->txtPos), text(row->txtName), text(row->txtTime), text(row->txtPoints)});
    }
    return out;
}

}  // namespace tarmac::online_results_test
