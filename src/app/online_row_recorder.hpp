#pragma once
// Reads the finish rows the online result page lists, each frame after the service's news
// arrived. The first total of the score table removes the race's rows in the frame it arrives,
// and a lossy link delivers a late finish and the totals in one go: the rows are read from the
// page's row list in the hook, where those removed this frame are still in place.
#include <vector>

#include "app/online_report.hpp"
#include "platform/core/component.hpp"

namespace tarmac {
class OnlineResult_KVR;
}

namespace tarmac::app {

class OnlineRowRecorder : public Component {
    TARMAC_COMPONENT(OnlineRowRecorder)

    void Update() override;

    // The race's rows in rank order, as many as the page has listed so far.
    const std::vector<OnlineRow>& rows() const { return rows_; }

    static OnlineRow rowOf(const OnlineResult_KVR& row);

private:
    std::vector<OnlineRow> rows_;
};

}  // namespace tarmac::app
