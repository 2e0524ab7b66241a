#pragma once
// The interface system: lays out every active root canvas, fills the renderer's draw list,
// answers pointer hit tests and lists the controls on screen for navigation.
//
//   engine.provide(std::make_unique<ui::DrawList>());   // before the renderer
//   engine.provide(std::make_unique<ui::UiSystem>());
//
// Layout runs at most once per frame on demand (the event system asks for it in its Update)
// and always again when the frame renders, so the picture shows the frame's final state.
// Quads are in drawing order; the pointer hits the reverse order. Canvases draw in ascending
// sorting order, equal orders in the order they were enabled.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/draw_list.hpp"
#include "platform/ui/font.hpp"
#include "platform/ui/geometry.hpp"

namespace tarmac::ui {

class Canvas;
class EventSystem;
class Graphic;
class Selectable;

struct UiSystemOptions {
    std::string fontDirectory = FontLibrary::defaultDirectory();
    // The screen size used when no draw list is provided or its size is still 0.
    int fallbackWidth = 1280;
    int fallbackHeight = 720;
};

class UiSystem final : public EngineSystem {
public:
    explicit UiSystem(UiSystemOptions options = {});
    ~UiSystem() override;

    void render(Engine& engine) override;
    void endFrame(Engine& engine) override;

    // Lays out the canvases unless that was done already in this frame.
    void layout(Engine& engine);
    // The screen size in pixels the layout uses.
    Vec2 screenSize(Engine& engine) const;

    // The element drawn on top at a screen point (pixels, origin top left, y down) among
    // those the pointer can hit; nullptr for none. Valid after this frame's layout.
    SceneObject* raycast(Vec2 screenPoint) const;
    // Every element the pointer can hit there, topmost first.
    std::vector<SceneObject*> raycastAll(Vec2 screenPoint) const;

    struct SelectableOnScreen {
        Selectable* selectable;
        UiRect screenRect;
    };
    // The active, enabled controls of this frame's layout, in drawing order.
    const std::vector<SelectableOnScreen>& selectables() const { return selectables_; }
    const SelectableOnScreen* find(const Selectable* s) const;

    FontLibrary& fonts() { return fonts_; }

    // Canvases and event systems tell the system when they are enabled, so that no frame
    // searches the whole scene; the ones that existed before the system are found once.
    void addCanvas(Canvas& canvas);
    void addEventSystem(EventSystem& events);
    // The first enabled event system still active; nullptr when there is none.
    EventSystem* currentEventSystem(Engine& engine);

private:
    struct Item {
        Graphic* graphic;
        UiMap map;
        UiRect rect;
        UiRect screenRect;
        GroupState group;
        float unitsToPixels;
    };
    void layoutCanvas(Canvas& canvas, Vec2 screen);
    void walk(SceneObject& object, const UiRect& parentRect, const UiMap& parentMap, GroupState group, float scale);
    void visit(SceneObject& object, const UiRect& rect, const UiMap& map, GroupState group, float scale);
    void clearFrame();
    struct Kind {
        bool group = false, graphic = false, selectable = false, rows = false;
    };
    const Kind& kindOf(const Component& c);

    UiSystemOptions options_;
    FontLibrary fonts_;
    std::vector<Item> items_;
    std::vector<SelectableOnScreen> selectables_;
    std::unordered_map<const ComponentType*, Kind> kinds_;
    void findExisting(Engine& engine);
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<EventSystem>> eventSystems_;
    bool searched_ = false;
    std::uint64_t laidOutFrame_ = 0;
    bool laidOut_ = false;
};

}  // namespace tarmac::ui
