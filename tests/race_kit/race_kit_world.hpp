#pragma once
// A game on the shipped content with every game component (support/game_world.hpp; headless
// unless asked otherwise) that loads a track scene from the choices the menus would have
// stored, and finds the race kit's objects by their paths, hidden pages included.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ai/car_ai.hpp"
#include "app/game_components.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/text.hpp"
#include "race/game_manager.hpp"
#include "race/lap_counter.hpp"
#include "race/settings_keys.hpp"
#include "support/game_world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::race_kit_test {

inline constexpr double kStep = 0.02;
inline constexpr int kFramesPerSecond = 50;
using test::kShippedTracks;
inline constexpr std::string_view kPage5 = "RaceKit/Canvas_MainMenu/Page5";

// What the menus store before a track scene is loaded.
struct Choices {
    std::string_view mode = keys::mode::Arcade;
    int players = 1;
    // One car index per slot. load() writes as many slots as there are entries: {2} stores slot 0
    // and leaves the other slots' keys as they were.
    std::vector<int> cars{0, 0, 0, 0};
};

class RaceKitWorld : public test::GameWorld {
public:
    explicit RaceKitWorld(bool headless = true)
        : GameWorld({.step = kStep,
                     .headless = headless,
                     .contentDir = test::sourceContentDir(),
                     .components = app::registerGameComponents}) {}

    // The choices go into the store before the scene is loaded, because the race is built from the
    // stored values. The result is the engine's own report of whether the load worked.
    bool load(std::string_view track, const Choices& choices = {}) {
        store().setString(keys::WhichGameMode, choices.mode);
        store().setInt(keys::HowManyPlayers, choices.players);
        for (std::size_t slot = 0; slot < choices.cars.size(); ++slot)
            store().setInt(keys::carLastSelection(static_cast<int>(slot)), choices.cars[slot]);
        return engine.loadSceneNow(track);
    }

    // The object at the end of a path of names from a root, active or not; nullptr if none.
    SceneObject* at(std::string_view path) const {
        // Takes one name off the path per turn and searches one level of the tree: for
        // "RaceKit/Cam_P1", first the roots, then RaceKit's children. The first sibling with the
        // name wins, and an empty path gives nullptr.
        SceneObject* found = nullptr;
        const std::vector<std::unique_ptr<SceneObject>>* level = &engine.scene().roots();
        while (!path.empty()) {
            const auto slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            found = nullptr;
            for (const auto& o : *level)
                if (o->name() == name) {
                    found = o.get();
                    break;
                }
            if (!found) return nullptr;
            level = &found->children();
        }
        return found;
    }
    template <class T>
    T* component(std::string_view path) const {
        SceneObject* o = at(path);
        return o ? o->get<T>() : nullptr;
    }
    // The text shown by a race-view element (a path below page 5).
    std::string hudText(std::string_view below) const {
        // A missing text yields a readable marker instead of an empty string, so a failed
        // comparison names the path and a check for "" still proves that the element exists.
        const auto* t = component<ui::Text>(std::string(kPage5) + "/" + std::string(below));
        return t ? t->text : "<no text at " + std::string(below) + ">";
    }
    bool shown(std::string_view path) const {
        // False for a hidden object and for a path that leads nowhere alike.
        const SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }

    Game_Manager* manager() const { return Game_Manager::instance.get(); }
    LapCounter* lapCounter() const { return component<LapCounter>("StartLine_lapCounter"); }
    Menu_Manager* pages() const { return component<Menu_Manager>("RaceKit/Canvas_MainMenu"); }
    int currentPage() const { return pages() ? pages()->CurrentPage : -1; }
    ui::EventSystem* events() const { return component<ui::EventSystem>("RaceKit/EventSystem"); }
    std::string selectedName() const {
        const SceneObject* s = events() ? events()->currentSelectedGameObject() : nullptr;
        return s ? s->name() : "<nothing>";
    }
    render::Camera* camera(std::string_view name) const {
        return component<render::Camera>("RaceKit/" + std::string(name));
    }

    // Runs frames until the race clock starts; the countdown texts shown on the way, each once
    // in the order they appeared.
    std::vector<std::string> countdownUntilStart(int maxFrames = 10 * kFramesPerSecond) {
        // Gives up after maxFrames, 500 by default or ten seconds of game time, and returns what
        // it has seen so far; callers check startTimer themselves.
        std::vector<std::string> seen;
        for (int i = 0; i < maxFrames; ++i) {
            engine.frame();
            const std::string now = hudText("Txt_Countdown");
            // A step stays up for many frames, so a text is added only when it differs from the
            // last one added. This comes before the start check so that the text of the starting
            // frame is not lost.
            if (!now.empty() && (seen.empty() || seen.back() != now) && shown(kPage5)) seen.push_back(now);
            if (lapCounter() && lapCounter()->startTimer) break;
        }
        return seen;
    }
};

}  // namespace tarmac::race_kit_test
