/*
 * Finds methods and fields by name in the type descriptions of an object's components, and wraps
 * the lookups in small functions that fix the names. A lookup that finds nothing gives false or
 * nullopt, so a renamed partner method shows up only in the return value.
 */
#include "input/partner_calls.hpp"

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac::input_partners {

bool invoke(const SceneObject* object, std::string_view method, MethodArgKind kind, const MethodArg& arg) {
    if (!object) return false;
    for (const auto& c : object->components()) {
        const Method* m = c->type().findMethod(method);
        // A method of the right name but another argument kind is passed over, and the search goes
        // on with the next component.
        if (!m || m->arg != kind) continue;
        m->invoke(c->type().self(*c), arg);
        return true;
    }
    return false;
}

std::optional<bool> boolField(const SceneObject* object, std::string_view component, std::string_view field) {
    if (!object) return std::nullopt;
    for (const auto& c : object->components()) {
        if (c->type().name != component) continue;
        // The kind is checked along with the name because the cast below is valid only for a bool.
        for (const Field& f : c->type().fields())
            if (f.name == field && f.type->kind == FieldKind::Bool)
                return *static_cast<const bool*>(f.address(c->type().self(*c)));
    }
    return std::nullopt;
}

bool showPage(const SceneObject* canvas, int page) {
    MethodArg arg;
    arg.i = page;
    return invoke(canvas, "GoToOtherPageWithHisNumber", MethodArgKind::Int, arg);
}

bool pauseGame(const SceneObject* pauseManager) { return invoke(pauseManager, "PauseGame"); }

bool racePaused(const SceneObject* gameManager) {
    // No manager or no such field counts as not paused.
    return boolField(gameManager, "Game_Manager", "b_Pause").value_or(false);
}

bool activateMobileInput(const SceneObject* pauseManager) { return invoke(pauseManager, "ActivateMobileInput"); }

bool gamePadMuteUnMuteSound(const SceneObject* muteElement) {
    return invoke(muteElement, "GamePadMuteUnMuteSound");
}

}  // namespace tarmac::input_partners
