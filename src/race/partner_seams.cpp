/*
 * Looks an operation up by name at run time and calls it on a scene object's component.
 */
#include "race/partner_seams.hpp"

#include "platform/core/component.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac::race_seam {

bool invoke(const SceneObject* object, std::string_view method, MethodArgKind kind, const MethodArg& arg) {
    if (!object) return false;
    for (const auto& c : object->components()) {
        const Method* m = c->type().findMethod(method);
        // A matching name with another argument kind is passed over, and the search goes on.
        if (!m || m->arg != kind) continue;
        m->invoke(c->type().self(*c), arg);
        return true;
    }
    return false;
}

}  // namespace tarmac::race_seam
