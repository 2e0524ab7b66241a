#pragma once
// The race session tests' world (a settings store in a fresh directory, physics, silent sound
// and the scripted input device, 50 frames a second), templates built in code (a stand-in car
// and the car data) and a small track scene (grid positions, start line, queue, pages).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ai/car_ai.hpp"
#include "ai/car_path_follow.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/ui/text.hpp"
#include "frontend/menu_manager.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/rect_transform.hpp"
#include "race/cam_follow.hpp"
#include "race/countdown.hpp"
#include "race/game_manager.hpp"
#include "race/inventory_car.hpp"
#include "race/lap_counter.hpp"
#include "race/race_clock_text.hpp"
#include "race/respawn_order.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"
#include "vehicle/car_controller.hpp"

namespace tarmac::test {

// What the track scene holds; every field is optional content.
struct TrackSetup {
    int startPositions = 4;      // "Start_Position_01" ... ; -1 entries are left out below
    std::vector<int> missingPositions;
    bool timeTrialPosition = true;   // "Start_Position_04" exists anyway when startPositions >= 4
    bool pages = true;               // "Canvas_MainMenu" with a page manager of 16 pages
    int firstPage = 7;               // the page active when the scene starts
    std::vector<std::string> countdownTexts{"3", "2", "1", "GO"};
    int howManyCarsInRace = 4;
    int lapNumber = 3;
    bool useCountdown = true;        // InventoryCar.b_Countdown
    bool testMode = false;
    bool tuningZone = false;
    bool hud = true;                 // position, lap and clock texts
    bool cameras = false;            // the two follow cameras and the split-screen divider
    bool splitScreenVertical = true;
};

class RaceWorld : public ::testing::Test, public World {
public:
    RaceWorld() : World({.step = 0.02, .seed = 11, .store = StoreIn::TempDir, .ui = false}) {}

    // Templates live outside the scene for the whole test.
    std::vector<std::unique_ptr<SceneObject>> templates;
    InventoryCar* inventory = nullptr;

    // Scene objects of the last track built.
    Game_Manager* manager = nullptr;
    Countdown* countdown = nullptr;
    LapCounter* lapCounter = nullptr;
    Menu_Manager* pages = nullptr;
    // The page on show, or -1 without a page manager.
    int page() const { return pages ? pages->CurrentPage : -1; }
    SceneObject* startLine = nullptr;
    ui::Text* countdownText = nullptr;
    ui::Text* clockText = nullptr;
    ui::Text* p1Position = nullptr;
    ui::Text* p2Position = nullptr;
    ui::Text* p1Lap = nullptr;
    ui::Text* p2Lap = nullptr;
    SceneObject* p2Hud = nullptr;
    SceneObject* p2HudPart2 = nullptr;
    Cam_Follow* camP1 = nullptr;
    Cam_Follow* camP2 = nullptr;
    SceneObject* divider1 = nullptr;
    SceneObject* divider2 = nullptr;

    // A stand-in car: tagged "Car", with its controller, CPU driver, path follower and a
    // box for the start line to see.
    SceneObject& carTemplate(const std::string& name) {
        auto root = std::make_unique<SceneObject>(name);
        root->setTag("Car");
        root->add<CarController>();
        root->add<CarAI>();
        root->add<CarPathFollow>();
        root->add<BoxCollider>();
        auto& controller = *root->get<CarController>();
        controller.camTarget = &root->addChild("CamTarget");
        templates.push_back(std::move(root));
        return *templates.back();
    }

    // The car data: one car list per entry of `lists`, each naming templates made here.
    InventoryCar& carData(const std::vector<std::vector<std::string>>& lists) {
        auto holder = std::make_unique<SceneObject>("InventoryCar");
        inventory = &holder->add<InventoryCar>();
        for (const auto& names : lists) {
            ItemCar item;
            for (const auto& n : names) item.Cars.emplace_back(&carTemplate(n));
            inventory->inventoryItem.push_back(std::move(item));
        }
        templates.push_back(std::move(holder));
        return *inventory;
    }

    void storeChoices(std::string_view mode, int players, std::vector<int> cars = {0, 0, 0, 0}) {
        store().setString(keys::WhichGameMode, mode);
        store().setInt(keys::HowManyPlayers, players);
        for (std::size_t i = 0; i < cars.size(); ++i) store().setInt(keys::carLastSelection(static_cast<int>(i)), cars[i]);
    }

    static std::string startPositionName(int number) { return "Start_Position_0" + std::to_string(number); }

    // Builds the track scene; Game_Manager comes last so that its creation step finds the rest.
    Game_Manager& buildTrack(const TrackSetup& setup = {}) {
        Scene& scene = engine.scene();
        for (int n = 1; n <= setup.startPositions; ++n) {
            if (std::find(setup.missingPositions.begin(), setup.missingPositions.end(), n) != setup.missingPositions.end())
                continue;
            auto& position = scene.create(startPositionName(n));
            position.transform().setPosition({3.0f * n, 0, -2.0f * n});
            position.transform().setEulerAngles({0, 10.0f * n, 0});
        }
        if (setup.timeTrialPosition && !scene.find("Start_Position_04")) {
            auto& position = scene.create("Start_Position_04");
            position.transform().setPosition({12, 0, -8});
        }

        if (setup.pages) {
            // Pages 0 .. 15, one of them active at the start.
            auto canvas = std::make_unique<SceneObject>("Canvas_MainMenu");
            auto& menu = canvas->add<Menu_Manager>();
            for (int n = 0; n < 16; ++n) {
                auto& page = canvas->addChild("Page_" + std::to_string(n));
                page.setActive(n == setup.firstPage);
                menu.List_GroupCanvas.emplace_back(&page.add<ui::CanvasGroup>());
            }
            pages = scene.adopt(std::move(canvas)).get<Menu_Manager>();
        }
        auto text = [&](const std::string& name) -> ui::Text* {
            if (!setup.hud) return nullptr;
            return &scene.create(name).add<ui::Text>();
        };
        countdownText = text("Txt_Countdown");
        clockText = text("Txt_Timer");
        p1Position = text("Txt_P1");
        p2Position = text("Txt_P2");
        p1Lap = text("Txt_P1_Lap");
        p2Lap = text("Txt_P2_Lap");
        p2Hud = setup.hud ? &scene.create("Player2Position") : nullptr;
        if (setup.hud) {
            p2HudPart2 = &scene.create("Player2PositionPart2");
            p2HudPart2->add<ui::RectTransform>();
        }
        if (setup.cameras) {
            auto camera = [&](const char* name, bool active) {
                auto& object = scene.create(name);
                object.setTag("CarCamera");
                object.add<render::Camera>();
                auto& follow = object.add<Cam_Follow>();
                object.setActive(active);
                return &follow;
            };
            camP1 = camera("Cam_P1", true);
            camP2 = camera("Cam_P2", false);
            divider1 = &scene.create("LineSplitScreen_Part_01");
            divider2 = &scene.create("LineSplitScreen_Part_02");
        }

        startLine = &scene.create("StartLine_lapCounter");
        startLine->setTag("TriggerStart");
        lapCounter = &startLine->add<LapCounter>();
        lapCounter->lapNumber = setup.lapNumber;
        lapCounter->Txt_P1 = p1Position;
        lapCounter->Txt_P2 = p2Position;
        lapCounter->Txt_Timer = clockText;
        lapCounter->Txt_P1_Lap = p1Lap;
        lapCounter->Txt_P2_Lap = p2Lap;
        scene.create("RespawnOrderList").add<respawnOrder>();

        if (inventory) inventory->b_Countdown = setup.useCountdown;

        // The manager's object is built outside the scene so that its fields are set before
        // its creation step runs.
        auto gmObject = std::make_unique<SceneObject>("Game_Manager");
        auto& cd = gmObject->add<Countdown>();
        cd.txt_Countdown = countdownText;
        cd.list_Txt = setup.countdownTexts;
        gmObject->add<AudioSource>().playOnAwake = false;
        auto& gm = gmObject->add<Game_Manager>();
        gm.howManyCarsInRace = setup.howManyCarsInRace;
        gm.inventoryItemCar = inventory;
        gm.canvas_MainMenu = pages;
        gm.b_TuningZone = setup.tuningZone;
        gm.Player2Position = p2Hud;
        gm.Player2PositionPart2 = p2HudPart2;
        gm.cam_P1 = camP1;
        gm.cam_P2 = camP2;
        gm.obj_LineSplitScreen_Part_01 = divider1;
        gm.obj_LineSplitScreen_Part_02 = divider2;
        gm.splitScreenVertical = setup.splitScreenVertical;
        if (setup.testMode) {
            auto prefsObject = std::make_unique<SceneObject>("InventoryGlobalPrefs");
            auto& prefs = prefsObject->add<InventoryGlobalPrefs>();
            prefs.inventoryItem.push_back(ItemGlobalPrefs{true, {}});
            gm.inventoryItemList = &prefs;
            templates.push_back(std::move(prefsObject));
        }
        SceneObject& live = scene.adopt(std::move(gmObject));
        manager = live.get<Game_Manager>();
        countdown = live.get<Countdown>();
        return *manager;
    }

    // Runs frames until the lap counter has read the cars.
    void startRace() {
        ASSERT_TRUE(engine.runUntil([&] { return lapCounter->initDone; }, 10)) << "the lap counter never read the cars";
    }

    CarController* slot(int i) const {
        if (!manager || i < 0 || i >= static_cast<int>(manager->list_Cars.size())) return nullptr;
        return manager->list_Cars[static_cast<std::size_t>(i)].get();
    }
    static bool cpu(const CarController* car) {
        const auto* ai = car ? car->get<CarAI>() : nullptr;
        return ai && ai->enabled();
    }

    // Puts a car where the ranking sees it: `lap` route laps begun, `progress` units into it.
    static void place(CarController& car, int lap, float progress) {
        auto* follow = car.get<CarPathFollow>();
        ASSERT_NE(follow, nullptr);
        follow->iLapCounter = lap;
        follow->progressDistance = progress;
    }
    // The car crosses the start line with its current lap count.
    void cross(CarController& car) {
        auto* box = car.get<BoxCollider>();
        ASSERT_NE(box, nullptr);
        startLine->sendTriggerEnter(*box);
    }
    // Crosses the line with lap count `lap`.
    void crossWithLap(CarController& car, int lap) {
        car.get<CarPathFollow>()->iLapCounter = lap;
        cross(car);
    }
};

}  // namespace tarmac::test
