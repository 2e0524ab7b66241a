#pragma once
// Reads the finish rows the online result page lists: after every remote call the page acted on,
// and each frame. The first total of the score table removes the race's rows, and a lossy link
// delivers a late finish and the totals in one go: reading after each call sees the late row
// before the total removes it.
#include <vector>

#include "app/online_report.hpp"
#include "platform/core/component.hpp"

namespace tarmac {
class OnlineResult_KVR;
}

namespace tarmac::app {

class OnlineRowRecorder : public Component {
    TARMAC_COMPONENT(OnlineRowRecorder)

    void Start() override;
    void Update() override { snapshot(); }

    // The race's rows in rank order, as many as the page has listed so far.
    const std::vector<OnlineRow>& rows() const { return rows_; }

    static OnlineRow rowOf(const OnlineResult_KVR& row);

private:
    void snapshot();

    std::vector<OnlineRow> rows_;
};

}  // namespace tarmac::app
