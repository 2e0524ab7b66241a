#pragma once
// The start page (the first scene): it stays `WaitDuration` seconds, then hands over to the
// main menu (build index 1), telling it that the game was just started. A development switch
// wipes the settings store first, so that every first-start default is written again.
#include "platform/core/component.hpp"

namespace tarmac {

class InitPage : public Component {
    TARMAC_COMPONENT(InitPage)

    float WaitDuration = 2;
    bool ForceSettingsInitialization = false;

    static constexpr int kMenuBuildIndex = 1;

    static void describe(FieldList<InitPage>& f);

    void Start() override;

private:
    Sequence I_Init();
};

}  // namespace tarmac
