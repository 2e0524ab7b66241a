// The race components as scene files name them: classes by name, fields and references.
#include <nlohmann/json.hpp>

#include "ai/ai_components.hpp"
#include "frontend/frontend_components.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/scene_reader.hpp"
#include "platform/ui/ui_components.hpp"
#include "race/register_race_components.hpp"
#include "race/time_result.hpp"
#include "race_world.hpp"
#include "vehicle/vehicle_components.hpp"

namespace tarmac::test {
namespace {

// Checks that race components can be created and filled from scene data by name alone. SetUp fills
// a new registry for each test; one test looks classes and a method up in it, the other has a
// SceneReader build objects from JSON and compares their fields with the text. No track is built,
// and the engine only lends its log.
class RaceData : public RaceWorld {
protected:
    ComponentRegistry registry;
    // A scene mixes components of several groups: the JSON below puts Menu_Manager and Text beside
    // the race classes, and a type has to be registered before the reader can create it.
    void SetUp() override {
        registerRaceComponents(registry);
        registerVehicleComponents(registry);
        registerAiComponents(registry);
        registerFrontendComponents(registry);
        ui::registerUiComponents(registry);
    }
};

TEST_F(RaceData, EveryRaceClassIsOfferedByItsName) {
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every name that is not
    // registered.
    for (const char* name : {"Game_Manager", "InventoryCar", "InventoryGlobalPrefs", "Countdown", "LapCounter",
                             "respawnOrder", "CheckCarOnHisBack", "TimeResult", "PauseManager", "LoadAScene"})
        EXPECT_NE(registry.find(name), nullptr) << name;
    const ComponentType* pause = registry.find("PauseManager");
    ASSERT_NE(pause, nullptr);
    EXPECT_NE(pause->findMethod("PauseGame"), nullptr) << "the resume control calls it";
}

TEST_F(RaceData, AScenesValuesAndReferencesReachTheComponents) {
    // A "ref" gives the name of an object, while the field it fills points to a component on that
    // object. Each target here stands earlier in the list than the object that refers to it, so
    // forward references are not covered.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "Canvas_MainMenu", "components": [{"type": "Menu_Manager"}]},
        {"name": "Txt_Timer", "components": [{"type": "Text"}]},
        {"name": "StartLine_lapCounter", "tag": "TriggerStart", "components": [
            {"type": "LapCounter", "fields": {"lapNumber": 5, "RefreshPosTime_": 0.5, "Txt_Timer": {"ref": "Txt_Timer"}}}]},
        {"name": "Game_Manager", "components": [
            {"type": "Countdown", "fields": {"list_Txt": ["3", "2", "1", "GO"]}},
            {"type": "Game_Manager", "fields": {"howManyCarsInRace": 6, "splitScreenVertical": false,
                "TimeBetweenCongratulationAndResultBoard": 3.5, "canvas_MainMenu": {"ref": "Canvas_MainMenu"},
                "lapcounter": {"ref": "StartLine_lapCounter"}}}]},
        {"name": "Result", "active": false, "components": [
            {"type": "TimeResult", "fields": {"stringForCPUText": "AI ", "useCarName": true, "fadeSpeed": 0.25}}]}
    ]})");
    SceneReader reader(engine.log(), registry, nullptr, nullptr);
    // Owns the objects read. They are not adopted into the engine's scene, and the component
    // pointers taken below stay valid only while this vector lives.
    std::vector<std::unique_ptr<SceneObject>> roots;
    const auto result = reader.readScene(document, "race.json", roots);
    ASSERT_TRUE(result.ok);
    // Errors are counted apart from ok, so a read can succeed as a whole and still have failed on
    // single fields. The last log line is shown as a hint.
    EXPECT_EQ(result.errors, 0) << (engine.log().lines().empty() ? "" : engine.log().lines().back().text);

    // Compares root names only and ignores the active state, so the inactive "Result" is found
    // too. An unknown name gives null, which the callers dereference unchecked.
    auto find = [&](const char* name) -> SceneObject* {
        for (auto& r : roots)
            if (r->name() == name) return r.get();
        return nullptr;
    };
    const auto* gm = find("Game_Manager")->get<Game_Manager>();
    EXPECT_EQ(gm->howManyCarsInRace, 6);
    EXPECT_FALSE(gm->splitScreenVertical);
    EXPECT_FLOAT_EQ(gm->TimeBetweenCongratulationAndResultBoard, 3.5f);
    EXPECT_EQ(gm->canvas_MainMenu.get(), find("Canvas_MainMenu")->get<Menu_Manager>());
    const auto* lap = find("StartLine_lapCounter")->get<LapCounter>();
    EXPECT_EQ(gm->lapcounter.get(), lap);
    EXPECT_EQ(lap->lapNumber, 5);
    EXPECT_FLOAT_EQ(lap->RefreshPosTime_, 0.5f);
    EXPECT_EQ(lap->Txt_Timer.get(), find("Txt_Timer")->get<ui::Text>());
    EXPECT_EQ(find("Game_Manager")->get<Countdown>()->list_Txt, (std::vector<std::string>{"3", "2", "1", "GO"}));
    const auto* board = find("Result")->get<TimeResult>();
    EXPECT_EQ(board->stringForCPUText, "AI ");
    EXPECT_TRUE(board->useCarName);
    EXPECT_FLOAT_EQ(board->fadeSpeed, 0.25f);
    EXPECT_EQ(board->stringForPlayerText, "P") << "unset fields keep their defaults";
}

}  // namespace
}  // namespace tarmac::test
