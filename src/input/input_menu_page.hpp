#pragma once
// The page that holds the remapping screen, in the menu or in a race's pause menu. Showing
// the page opens the screen; its Back button leaves it for `backPage`. In a race, leaving
// makes every car re-read its bindings. Escape goes back too, unless a capture runs (it
// cancels the capture then) or a player bound Escape to an action.
//
//   menu:  {"instance": "RemapPage"}                        Back shows page 5
//   race:  {"instance": "RemapPage", "name": "Page8", "set": {
//            "InputMenuPage": {"backPage": 0, "s_SelectOnBack": "btn_Resume", "b_InRace": true}}}
#include <string>

#include "platform/core/component.hpp"

namespace tarmac {

class SetupInputs;

class InputMenuPage : public Component {
    TARMAC_COMPONENT(InputMenuPage)

    int backPage = 5;
    // Selected when the page is left / shown (object names; empty: none).
    std::string s_SelectOnBack = "btn_Controls";
    std::string s_SelectOnOpen = "Btn_Choose_Controller_J1";
    bool b_InRace = false;

    static void describe(FieldList<InputMenuPage>& f);
    static void describeMethods(MethodList<InputMenuPage>& m);

    void OnEnable() override;
    void Update() override;

    void Back();

private:
    SetupInputs* setup() const;
    void select(const std::string& name) const;
};

}  // namespace tarmac
