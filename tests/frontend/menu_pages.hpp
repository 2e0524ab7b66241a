#pragma once
// A main menu built in code for the menu components' tests: "Canvas_MainMenu" with its page
// manager and twelve pages (page 0 on show), each page with a "btn_Back" button, and the
// scene's "EventSystem". Buttons are made where a test wants them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/menu_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_system.hpp"
#include "support/world.hpp"

namespace tarmac::test {

class MenuPages : public ::testing::Test, public World {
protected:
    static constexpr int kPages = 12;

    MenuPages() : World(WorldOptions{.step = 1.0 / 60.0, .physics = false, .audio = false}) {
        SceneObject& canvas = makeCanvas("Canvas_MainMenu");
        pages = &canvas.add<Menu_Manager>();
        for (int n = 0; n < kPages; ++n) {
            SceneObject& page = makeElement(canvas, "Page" + std::to_string(n), {0, 0}, {1280, 720});
            pages->List_GroupCanvas.emplace_back(&page.add<ui::CanvasGroup>());
            page.setActive(n == 0);
            makeButton(page, "btn_Back", {20, 600});
        }
        events = &makeEventSystem();
    }

    SceneObject& page(int n) const { return pages->List_GroupCanvas[static_cast<std::size_t>(n)]->object(); }
    ui::Button& button(int onPage, const std::string& name, Vec2 topLeft = {20, 20}) {
        return makeButton(page(onPage), name, topLeft);
    }
    std::string selectedName() const {
        const SceneObject* selected = events->currentSelectedGameObject();
        return selected ? selected->name() : "";
    }

    Menu_Manager* pages = nullptr;
    ui::EventSystem* events = nullptr;
};

}  // namespace tarmac::test
