#pragma once
// Notes why the online session ended when it ends early: the master's
// switch or the connection's end, with the reason the client gave. `tarmac online` prints it
// when its player is back in the lobby, so a run that ends early says why.
#include <string>

#include "platform/core/component.hpp"

namespace tarmac::app {

class OnlineSessionWatch : public Component {
    TARMAC_COMPONENT(OnlineSessionWatch)

    void Awake() override;

    // Empty while the session goes on.
    const std::string& why() const { return why_; }
    void reset() { why_.clear(); }

private:
    std::string why_;
};

}  // namespace tarmac::app
