#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/scene.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/layout_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace tarmac::ui {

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
    if (laidOut_ && laidOutFrame_ == engine.time().frameCount) return;
    fonts_.setLog(&engine.log());
    clearFrame();
    const Vec2 screen = screenSize(engine);
    std::vector<Canvas*> canvases;
    for (Canvas* c : engine.scene().findComponents<Canvas>())
        if (c->enabled() && c->isRootCanvas()) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) layoutCanvas(*c, screen);
    laidOut_ = true;
    laidOutFrame_ = engine.time().frameCount;
}

void UiSystem::layoutCanvas(Canvas& canvas, Vec2 screen) {
    const float scale = canvas.scaleFor(screen);
    const Vec2 size = screen / scale;
    const UiRect rect{-size.x * 0.5f, -size.y * 0.5f, size.x * 0.5f, size.y * 0.5f};
    // Reference units, y up, origin at the screen centre -> pixels, y down, origin top left.
    const UiMap map{{scale, -scale}, screen * 0.5f};
    SceneObject& root = canvas.object();
    if (auto* rt = root.get<RectTransform>()) {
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
    if (!object.activeInHierarchy()) return;
    UiRect rect = parentRect;
    UiMap map = parentMap;
    if (auto* rt = object.get<RectTransform>()) {
        rt->layout(parentRect, parentMap);
        rect = rt->rect();
        map = rt->screenMap();
    }
    visit(object, rect, map, group, scale);
}

void UiSystem::visit(SceneObject& object, const UiRect& rect, const UiMap& map, GroupState group, float scale) {
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) group = group.inside(*g);
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            items_.push_back(Item{g, map, rect, mapRect(map, rect), group, scale});
        if (auto* s = dynamic_cast<Selectable*>(c.get())) selectables_.push_back({s, mapRect(map, rect)});
    }
    if (auto* v = object.get<VerticalLayoutGroup>(); v && v->enabled()) v->arrange(rect);
    for (const auto& child : object.children()) walk(*child, rect, map, group, scale);
}

void UiSystem::render(Engine& engine) {
    laidOut_ = false;  // the frame's final state
    layout(engine);
    DrawList* list = engine.service<DrawList>();
    if (!list) return;
    list->clear();
    fonts_.beginFrame();
    const auto buildFor = [&](const Item& item) {
        return GraphicBuild{*list, fonts_, item.map, item.rect, item.unitsToPixels, item.group.alpha};
    };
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
    for (const auto& e : selectables_)
        if (e.selectable == s) return &e;
    return nullptr;
}

}  // namespace tarmac::ui
