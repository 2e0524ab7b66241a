#include "app/online_row_recorder.hpp"

#include <algorithm>
#include <cstdlib>

#include "online/online_result_kvr.hpp"
#include "online/result_page_online_multi_kvr.hpp"
#include "platform/core/core.hpp"
#include "platform/net/net_session.hpp"
#include "platform/ui/text.hpp"

namespace tarmac::app {
namespace {

std::string textOf(const Ref<ui::Text>& text) { return text ? text->text : std::string(); }

}  // namespace

OnlineRow OnlineRowRecorder::rowOf(const OnlineResult_KVR& row) {
    return {std::atoi(textOf(row.txtPos).c_str()), textOf(row.txtName), textOf(row.txtTime), textOf(row.txtPoints)};
}

void OnlineRowRecorder::Start() {
    if (auto* session = engine().service<net::NetSession>())
        session->subscribe(*this, [this](const net::NetEvent& e) {
            if (std::holds_alternative<net::event::Call>(e)) snapshot();
        });
}

void OnlineRowRecorder::snapshot() {
    auto object = scene().find("ResultMultiObjRef");
    const auto* page = object ? object->get<ResultPageOnlineMulti_KVR>() : nullptr;
    if (!page || !page->resultScrollView) return;
    const auto isTotal = [&](const OnlineResult_KVR* row) {
        return std::any_of(page->_TotalOnlineResultList.begin(), page->_TotalOnlineResultList.end(),
                           [&](const Ref<OnlineResult_KVR>& total) { return total.get() == row; });
    };
    // The race rows: every row on the page but the totals' (and the template's, if it lives there).
    std::vector<OnlineRow> now;
    for (const OnlineResult_KVR* row : page->resultScrollView->getAllInChildren<OnlineResult_KVR>())
        if (!isTotal(row) && &row->object() != page->OnlineResult.get()) now.push_back(rowOf(*row));
    std::stable_sort(now.begin(), now.end(), [](const OnlineRow& a, const OnlineRow& b) { return a.rank < b.rank; });
    // Rows are only ever added during a race; once the totals replaced them they are gone.
    if (now.size() > rows_.size()) rows_ = std::move(now);
}

}  // namespace tarmac::app
