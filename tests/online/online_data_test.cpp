// The online components and the championship manager as scene files place them: by class
// name, with their designer values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "championship/championship_m.hpp"
#include "championship/register_championship_components.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "online/game_manager_kvr_tessel.hpp"
#include "online/online_components.hpp"
#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/scene_reader.hpp"

namespace tarmac::test {
namespace {

// Each component is written as a type name with a "fields" object, so both register calls must run
// before the reader meets the document. One scene covers three ways a value can arrive: set in the
// file as a number, an array or a flag, or left out so that the component's own default stands.
TEST(OnlineData, AScenePlacesTheOnlinePartsAndTheChampionshipManagerByName) {
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 1, .logToStderr = false}};
    ComponentRegistry registry;
    registerOnlineComponents(registry);
    registerChampionshipComponents(registry);
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "GM_Tessel", "components": [{"type": "GameManager_KVR_Tessel", "fields": {"currentSelectedTrack": 2}}]},
        {"name": "Car", "children": [{"name": "Tessel", "components": [
            {"type": "TesselBodyView_KVR_Custom", "fields": {"m_TeleportIfDistanceGreaterThan": 5, "currentSendRate": 20}}]}]},
        {"name": "carListQXN_KVR", "components": [
            {"type": "carListQXN_KVR", "fields": {"scoreTable": [10, 8, 6], "maxCPU": 2}}]},
        {"name": "championshipManager", "components": [{"type": "championshipM", "fields": {"b_InitSave": true}}]}
    ]})");
    SceneReader reader(engine.log(), registry, nullptr, nullptr);
    // The list owns the objects, and the pointers taken from it below are good only while it
    // lives. It is declared after the engine, so the objects are destroyed before the engine is.
    std::vector<std::unique_ptr<SceneObject>> roots;
    const auto result = reader.readScene(document, "online.json", roots);
    ASSERT_TRUE(result.ok);
    // The error count is checked apart from ok, and the last log line goes into the failure
    // message, when there is one, to tell what was wrong.
    ASSERT_EQ(result.errors, 0) << (engine.log().lines().empty() ? "" : engine.log().lines().back().text);
    // Only top-level objects are roots: the document holds five objects, but "Tessel" is a child
    // of "Car" and is reached through it.
    ASSERT_EQ(roots.size(), 4u);

    EXPECT_EQ(roots[0]->get<GameManager_KVR_Tessel>()->currentSelectedTrack, 2);
    const auto* view = roots[1]->children().at(0)->get<TesselBodyView_KVR_Custom>();
    ASSERT_NE(view, nullptr);
    EXPECT_FLOAT_EQ(view->m_TeleportIfDistanceGreaterThan, 5);
    EXPECT_EQ(view->currentSendRate, 20);
    EXPECT_FLOAT_EQ(view->speedTransition, 0.25f) << "unset fields keep their defaults";
    const auto* roster = roots[2]->get<carListQXN_KVR>();
    EXPECT_EQ(roster->scoreTable, (std::vector<int>{10, 8, 6}));
    EXPECT_EQ(roster->maxCPU, 2);
    // The document sets no maxPlayerByRoom, so this 4 is the component's default, next to a maxCPU
    // that was set.
    EXPECT_EQ(roster->maxPlayerByRoom, 4);
    EXPECT_TRUE(roots[3]->get<championshipM>()->b_InitSave);
}

}  // namespace
}  // namespace tarmac::test
