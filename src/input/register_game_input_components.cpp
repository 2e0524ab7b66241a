/*
 * Adds each component class of the input layer to the registry passed in, by type alone; no object
 * is created here.
 */
#include "input/register_game_input_components.hpp"

#include "input/check_for_inputs.hpp"
#include "input/default_inputs_values.hpp"
#include "input/driving_keys.hpp"
#include "input/init_mobile_inputs.hpp"
#include "input/input_menu_page.hpp"
#include "input/mobile_buttons.hpp"
#include "input/mobile_init_after_pause.hpp"
#include "input/pause_mobile.hpp"
#include "input/quit_game.hpp"
#include "input/setup_default_inputs.hpp"
#include "input/setup_inputs.hpp"
#include "input/update_car_setting_in_ui.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

// A new input component needs its header included above and its own add line here.
// SetupDefaultInputs is listed although it has no behaviour, because scenes still hold it for its
// reference.
void registerGameInputComponents(ComponentRegistry& registry) {
    registry.add<DefaultInputsValues>();
    registry.add<SetupDefaultInputs>();
    registry.add<CheckForInputs>();
    registry.add<InitMobileInputs>();
    registry.add<MobileButtons>();
    registry.add<MobileInitAfterPause>();
    registry.add<PauseMobile>();
    registry.add<SetupInputs>();
    registry.add<UpdateCarSettingInUI>();
    registry.add<InputMenuPage>();
    registry.add<DrivingKeys>();
    registry.add<QuitGame>();
}

}  // namespace tarmac
