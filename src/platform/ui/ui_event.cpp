/*
 * Runs the calls that scene data attaches to an interface event. invokePersistentCall resolves the
 * target, builds one argument from the stored values or the event's value, finds the component by
 * class name and hands the argument to its operation. A call that cannot be resolved logs a
 * warning and returns, so the event's remaining calls still get their turn.
 */
#include "platform/ui/ui_event.hpp"

#include <cmath>

#include "platform/core/component.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"

namespace tarmac::ui {

void PersistentCall::describe(FieldList<PersistentCall>& f) {
    f.field<&PersistentCall::target>("target");
    f.field<&PersistentCall::component>("component");
    f.field<&PersistentCall::method>("method");
    f.field<&PersistentCall::boolArgument>("boolArgument");
    f.field<&PersistentCall::intArgument>("intArgument");
    f.field<&PersistentCall::floatArgument>("floatArgument");
    f.field<&PersistentCall::stringArgument>("stringArgument");
    f.field<&PersistentCall::dynamicArgument>("dynamicArgument");
}

namespace {

MethodArg argumentFor(const PersistentCall& call, const EventValue& v) {
    MethodArg a;
    a.b = call.boolArgument;
    a.i = call.intArgument;
    a.f = call.floatArgument;
    a.text = call.stringArgument;
    if (!call.dynamicArgument) return a;
    switch (v.kind) {
        case EventValue::Kind::Bool:
            a.b = v.b;
            a.i = v.b ? 1 : 0;
            a.f = v.b ? 1.0f : 0.0f;
            a.text = v.b ? "true" : "false";
            break;
        case EventValue::Kind::Float:
            // Anything but zero counts as true, and halves round away from zero: 2.5 gives true, 3
            // and "2.500000".
            a.b = v.f != 0.0f;
            a.i = static_cast<int>(std::lround(v.f));
            a.f = v.f;
            a.text = std::to_string(v.f);
            break;
        case EventValue::Kind::Text:
            // Only the text is replaced; the bool, int and float keep the call's stored values.
            a.text = v.text;
            break;
        case EventValue::Kind::None:
            break;
    }
    return a;
}

}  // namespace

void invokePersistentCall(const PersistentCall& call, const EventValue& value, Log& log) {
    SceneObject* target = call.target.get();
    const std::string where = "Interface call " + call.component + "." + call.method;
    if (!target) {
        log.warning(where + ": the target object is missing");
        return;
    }
    const MethodArg arg = argumentFor(call, value);
    if (call.component == "GameObject") {
        if (call.method == "SetActive")
            target->setActive(arg.b);
        else
            log.warning(where + ": scene objects offer only SetActive");
        return;
    }
    for (const auto& c : target->components()) {
        // The first component of that class decides: if it lacks the operation, a second one is
        // not tried.
        if (c->type().name != call.component) continue;
        const Method* m = c->type().findMethod(call.method);
        if (!m) {
            log.warning(where + ": " + call.component + " on " + target->name() + " offers no such operation");
            return;
        }
        m->invoke(c->type().self(*c), arg);
        // Leaving straight after the call keeps the loop off a component list the operation may
        // have changed.
        return;
    }
    log.warning(where + ": " + target->name() + " has no " + call.component);
}

}  // namespace tarmac::ui
