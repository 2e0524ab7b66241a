// A menu built from a scene document: pages, texts, a button whose click asks the page
// manager for a page by number, and the event system that selects it first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frontend/frontend_components.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/scene_reader.hpp"
#include "platform/ui/ui_components.hpp"
#include "support/world.hpp"

namespace tarmac::testing {
namespace {

// References are paths from a root object, and the canvas names Page0 and Page1 before its
// children are listed, so a reference can point to an object further on in the text. The order of
// List_GroupCanvas gives the page numbers: Page0 is 0, and Page1 is 1, the intArgument of the Play
// button's click. Page1 starts inactive, so finding it later proves the switch.
constexpr const char* kMenu = R"json({
  "objects": [
    {"name": "Canvas_MainMenu", "components": [
        {"type": "Canvas", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720]}},
        {"type": "RectTransform"},
        {"type": "Menu_Manager", "fields": {"List_GroupCanvas": [{"ref": "Canvas_MainMenu/Page0"}, {"ref": "Canvas_MainMenu/Page1"}]}}
      ],
      "children": [
        {"name": "Page0", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "CanvasGroup"}
          ],
          "children": [
            {"name": "btn_Play", "components": [
                {"type": "RectTransform", "fields": {"sizeDelta": [200, 60]}},
                {"type": "Image", "fields": {"color": "#336699FF"}},
                {"type": "Button", "fields": {
                    "navigation": {"mode": "Explicit", "selectOnDown": {"ref": "Canvas_MainMenu/Page0/btn_Quit"}},
                    "onClick": {"calls": [{"target": {"ref": "Canvas_MainMenu"}, "component": "Menu_Manager",
                                           "method": "GoToOtherPageWithHisNumber", "intArgument": 1}]}}}
              ],
              "children": [
                {"name": "Text", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                    {"type": "Text", "fields": {"text": "<color=#FFFFFFFF>Play</color>", "fontSize": 28,
                                                "alignment": "MiddleCenter", "fontStyle": "Bold"}}
                  ]}
              ]},
            {"name": "btn_Quit", "components": [
                {"type": "RectTransform", "fields": {"anchoredPosition": [0, -80], "sizeDelta": [200, 60]}},
                {"type": "Image"},
                {"type": "Button"}
              ]}
          ]},
        {"name": "Page1", "active": false, "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "CanvasGroup"}
          ]}
      ]},
    {"name": "EventSystem", "components": [
        {"type": "EventSystem", "fields": {"firstSelectedGameObject": {"ref": "Canvas_MainMenu/Page0/btn_Play"}}},
        {"type": "StandaloneInputModule", "fields": {"submitButton": "Submit"}}
      ]}
  ]
})json";

TEST(ScenePage, AMenuFromASceneFileSwitchesPagesFromTheKeyboard) {
    // The screen is 1.5 times the reference both ways, 1920 / 1280 and 1080 / 720, so the scale is
    // the same whichever side it is taken from.
    test::World world({.step = 1.0 / 60.0,
                       .store = test::StoreIn::Nowhere,
                       .physics = false,
                       .audio = false,
                       .screenWidth = 1920,
                       .screenHeight = 1080});

    // The document mixes UI types with Menu_Manager, so both sets are registered before the reader
    // meets their names.
    ComponentRegistry registry;
    ui::registerUiComponents(registry);
    registerFrontendComponents(registry);
    SceneReader reader(world.engine.log(), registry, nullptr, nullptr);
    const auto document = parseJson(kMenu, "menu", world.engine.log());
    ASSERT_TRUE(document);
    std::vector<std::unique_ptr<SceneObject>> roots;
    const auto result = reader.readScene(*document, "menu", roots);
    ASSERT_TRUE(result.ok);
    // The error count is a result apart from ok, so both are checked. The last log line goes into
    // the failure text, and the test for an empty log keeps back() off an empty list.
    EXPECT_EQ(result.errors, 0) << (world.engine.log().lines().empty() ? "" : world.engine.log().lines().back().text);
    for (auto& r : roots) world.scene().adopt(std::move(r));
    // The first selection and the draw list checked below need a frame to have run.
    world.frames(1);

    auto* menu = world.scene().find("Canvas_MainMenu").get<Menu_Manager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->CurrentPage, 0);
    auto* events = world.scene().find("EventSystem").get<ui::EventSystem>();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->currentSelectedGameObject(), nullptr);
    EXPECT_EQ(events->currentSelectedGameObject()->name(), "btn_Play");

    // The button and its label are drawn at 1.5 times the reference size, in the centre.
    const auto* play = world.scene().find("Canvas_MainMenu/Page0/btn_Play").get<ui::RectTransform>();
    // The button is 200 by 60 in reference units, so 300 by 90 on screen. Half of 300 to the left
    // of the middle, 960, puts its left edge at 810.
    const ui::UiRect r = play->screenRect();
    EXPECT_NEAR(r.x0, 960 - 150, 0.01f);
    EXPECT_NEAR(r.y1 - r.y0, 90, 0.01f);
    // Each letter is one textured quad. The colour tag must turn the letters white without being
    // drawn itself, or the count would pass four; the texture check keeps plain white rectangles
    // out.
    std::size_t white = 0;
    for (const auto& q : world.drawList().quads) white += q.color == Color(1, 1, 1, 1) && q.texture.image;
    EXPECT_EQ(white, 4u);  // "Play"

    // No pointer is used: Return submits the object selected at the start, btn_Play, whose click
    // calls the page manager with 1.
    world.scripted().tap(KeyCode::Return);
    world.frames(1);
    EXPECT_EQ(menu->CurrentPage, 1);
    EXPECT_TRUE(world.scene().find("Canvas_MainMenu/Page1"));
    EXPECT_FALSE(world.scene().find("Canvas_MainMenu/Page0"));
}

}  // namespace
}  // namespace tarmac::testing
