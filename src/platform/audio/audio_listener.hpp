#pragma once
// The ears of the scene: positional sounds are heard from this object's position and
// orientation. Put one on the active camera; when several are enabled the one enabled last
// hears, and with none the world origin does.
#include "platform/core/component.hpp"

namespace tarmac {

class AudioListener : public Component {
    TARMAC_COMPONENT(AudioListener)

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tarmac
