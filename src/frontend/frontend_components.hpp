/*
 * Registers the front end's component classes with a ComponentRegistry in a single call. The
 * includes above the function are needed because each add is instantiated with the class itself.
 */
#pragma once
// Offers the front end's component classes to the data files (header-only: the caller links
// the data layer).
#include "frontend/audio_manager.hpp"
#include "frontend/car_name_label.hpp"
#include "frontend/car_selection.hpp"
#include "frontend/init_page.hpp"
#include "frontend/kvr_button_tasks.hpp"
#include "frontend/main_menu.hpp"
#include "frontend/main_menu_init.hpp"
#include "frontend/main_menu_manage_chooses.hpp"
#include "frontend/manage_audio.hpp"
#include "frontend/menu_manager.hpp"
#include "frontend/obj_ref_main_menu.hpp"
#include "frontend/obj_stamp.hpp"
#include "frontend/page_back_key.hpp"
#include "frontend/page_fade_in.hpp"
#include "frontend/select_on_show.hpp"
#include "frontend/toggle_sound_manager.hpp"
#include "frontend/track_selection.hpp"
#include "frontend/show_fps_toggle.hpp"
#include "frontend/ui_buttons.hpp"
#include "platform/data/component_registry.hpp"

namespace tarmac {

// A new front-end component needs both its include above and its add here. The function must stay
// inline, since it is defined in a header and several source files may include it. It keeps no
// state of its own: everything goes into the registry passed in.
inline void registerFrontendComponents(ComponentRegistry& registry) {
    registry.add<Menu_Manager>();
    registry.add<objStamp>();
    registry.add<AudioManager>();
    registry.add<ToggleSoundManager>();
    registry.add<ShowFpsToggle>();
    registry.add<ManageAudio>();
    registry.add<MainMenu>();
    registry.add<CarSelection>();
    registry.add<CarNameLabel>();
    registry.add<UIButtons>();
    registry.add<TrackSelection>();
    registry.add<objRef_MainMenu>();
    registry.add<InitPage>();
    registry.add<MainMenuInit>();
    registry.add<MainMenuManageChooses>();
    registry.add<KVR_ButtonTasks>();
    registry.add<SelectOnShow>();
    registry.add<PageBackKey>();
    registry.add<PageFadeIn>();
}

}  // namespace tarmac
