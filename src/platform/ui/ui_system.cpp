/*
 * Turns the scene's canvases into two flat lists: graphics with their pixel mapping, and controls
 * with their screen rectangles. layout sorts the root canvases and descends from each, parents
 * before children, so the order of items_ is the drawing order; render fills the draw list from it
 * and raycast reads it backwards. Both lists hold raw component pointers, so a new layout rebuilds
 * them and endFrame empties them. Canvases and event systems are kept as Refs across frames
 * instead, and dead ones are skipped or removed.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/event_system.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace tarmac::ui {

// options_ is declared before fonts_ and so is filled first; reading the font directory from it
// relies on that order. The fonts get their log in layout.
UiSystem::UiSystem(UiSystemOptions options) : options_(std::move(options)), fonts_(options_.fontDirectory, nullptr) {}
UiSystem::~UiSystem() = default;

Vec2 UiSystem::screenSize(Engine& engine) const {
    if (const DrawList* list = engine.service<DrawList>(); list && list->screenWidth > 0 && list->screenHeight > 0)
        return {static_cast<float>(list->screenWidth), static_cast<float>(list->screenHeight)};
    return {static_cast<float>(options_.fallbackWidth), static_cast<float>(options_.fallbackHeight)};
}

void UiSystem::clearFrame() {
    items_.clear();
    selectables_.clear();
    laidOut_ = false;
}

void UiSystem::layout(Engine& engine) {
    // The frame number alone is not enough: render and endFrame clear laidOut_ to force a new
    // layout within the same frame.
    if (laidOut_ && laidOutFrame_ == engine.time().frameCount) return;
    fonts_.setLog(&engine.log());
    clearFrame();
    const Vec2 screen = screenSize(engine);
    findExisting(engine);
    // Must come before the loop below, which dereferences each Ref unchecked.
    std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> canvases;
    for (const Ref<Canvas>& c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases.push_back(c.get());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) layoutCanvas(*c, screen);
    laidOut_ = true;
    laidOutFrame_ = engine.time().frameCount;
}

void UiSystem::findExisting(Engine& engine) {
    if (searched_) return;
    searched_ = true;
    for (Canvas* c : engine.scene().findComponents<Canvas>()) addCanvas(*c);
    for (EventSystem* e : engine.scene().findComponents<EventSystem>()) addEventSystem(*e);
}

void UiSystem::addCanvas(Canvas& canvas) {
    // The scene search can meet a canvas that has already announced itself; listed twice, it would
    // be laid out and drawn twice. A canvas added again keeps its earlier place.
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.push_back(&canvas);
}

void UiSystem::addEventSystem(EventSystem& events) {
    std::erase_if(eventSystems_, [](const Ref<EventSystem>& e) { return !e; });
    for (const auto& e : eventSystems_)
        if (e.get() == &events) return;
    eventSystems_.push_back(&events);
}

EventSystem* UiSystem::currentEventSystem(Engine& engine) {
    findExisting(engine);
    for (const auto& e : eventSystems_)
        if (e && e->isActiveAndEnabled()) return e.get();
    return nullptr;
}

void UiSystem::layoutCanvas(Canvas& canvas, Vec2 screen) {
    const float scale = canvas.scaleFor(screen);
    const Vec2 size = screen / scale;
    // With a 1280x720 screen and scale 2 the size is 640x360 and the rectangle runs from (-320,
    // -180) to (320, 180). Its top left corner (-320, 180) maps to (-640 + 640, -360 + 360), pixel
    // (0, 0).
    const UiRect rect{-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f};
    // Reference units, y up, origin at the screen centre -> pixels, y down, origin top left.
    const UiMap map{{scale, -scale}, screen * 0.5f};
    SceneObject& root = canvas.object();
    if (auto* rt = exactComponent<RectTransform>(root)) {
        // The root has no parent rectangle to be laid out in, so its fields are overwritten on
        // each layout to match the screen; other values written to them do not last.
        rt->anchorMin = rt->anchorMax = Vec2{0, 0};
        rt->pivot = Vec2{0.5f, 0.5f};
        rt->sizeDelta = size;
        rt->anchoredPosition = size * 0.5f;
        rt->setLayout(rect, map);
    }
    visit(root, rect, map, GroupState{}, scale);
}

void UiSystem::walk(SceneObject& object, const UiRect& parentRect, const UiMap& parentMap, GroupState group,
                    float scale) {
    // Cuts off the whole subtree, since the children are reached only through visit.
    if (!object.activeInHierarchy()) return;
    UiRect rect = parentRect;
    UiMap map = parentMap;
    if (auto* rt = exactComponent<RectTransform>(object)) {
        rt->layout(parentRect, parentMap);
        rect = rt->rect();
        map = rt->screenMap();
    }
    visit(object, rect, map, group, scale);
}

void UiSystem::visit(SceneObject& object, const UiRect& rect, const UiMap& map, GroupState group, float scale) {
    // Groups are gathered in a pass of their own so that one listed after a graphic on the same
    // object still applies to it. group is a copy, so the change reaches the children but not the
    // siblings.
    for (const auto& c : object.components())
        if (kindOf(*c).group) group = group.inside(static_cast<const CanvasGroup&>(*c));
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        const Kind& kind = kindOf(*c);
        if (kind.graphic)
            items_.push_back(Item{static_cast<Graphic*>(c.get()), map, rect, mapRect(map, rect), group, scale});
        if (kind.selectable) selectables_.push_back({static_cast<Selectable*>(c.get()), mapRect(map, rect)});
        // Runs before the children are walked, so what it sets on them counts in this same layout.
        if (kind.rows) static_cast<VerticalLayoutGroup&>(*c).arrange(rect);
    }
    for (const auto& child : object.children()) walk(*child, rect, map, group, scale);
}

const UiSystem::Kind& UiSystem::kindOf(const Component& c) {
    // Casting every component of every element each frame costs more than the rest of the
    // layout; the answer depends only on the class, so it is worked out once per class.
    const ComponentType* type = &c.type();
    if (auto it = kinds_.find(type); it != kinds_.end()) return it->second;
    Kind k;
    // Groups and rows must be exactly these classes, while graphics and controls may be of derived
    // ones. The casts in visit rely on these flags.
    k.group = type == &CanvasGroup::staticType();
    k.graphic = dynamic_cast<const Graphic*>(&c) != nullptr;
    k.selectable = dynamic_cast<const Selectable*>(&c) != nullptr;
    k.rows = type == &VerticalLayoutGroup::staticType();
    return kinds_.emplace(type, k).first->second;
}

void UiSystem::render(Engine& engine) {
    laidOut_ = false;  // the frame's final state
    DrawList* list = engine.service<DrawList>();
    if (!list) return;  // nobody draws: pointer hits still lay out on demand
    layout(engine);
    list->clear();
    fonts_.beginFrame();
    const auto buildFor = [&](const Item& item) {
        return GraphicBuild{*list, fonts_, item.map, item.rect, item.unitsToPixels, item.group.alpha};
    };
    // All items are prepared before the first is populated, so populate can build on what every
    // prepare did to the shared fonts and draw list.
    for (const Item& item : items_) {
        GraphicBuild b = buildFor(item);
        item.graphic->prepare(b);
    }
    for (const Item& item : items_) {
        GraphicBuild b = buildFor(item);
        item.graphic->populate(b);
    }
}

void UiSystem::endFrame(Engine&) {
    // Components may be gone after the end of the frame: drop every pointer to them.
    clearFrame();
}

SceneObject* UiSystem::raycast(Vec2 p) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Graphic& g = *it->graphic;
        // The active state is checked again because it may have changed since the layout.
        if (g.raycastTarget && it->group.blocksRaycasts && g.isActiveAndEnabled() && contains(it->screenRect, p))
            return &g.object();
    }
    return nullptr;
}

std::vector<SceneObject*> UiSystem::raycastAll(Vec2 p) const {
    std::vector<SceneObject*> out;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Graphic& g = *it->graphic;
        if (g.raycastTarget && it->group.blocksRaycasts && g.isActiveAndEnabled() && contains(it->screenRect, p))
            out.push_back(&g.object());
    }
    return out;
}

const UiSystem::SelectableOnScreen* UiSystem::find(const Selectable* s) const {
    // The result points into selectables_ and is valid only until the next layout or endFrame.
    for (const auto& e : selectables_)
        if (e.selectable == s) return &e;
    return nullptr;
}

}  // namespace tarmac::ui
