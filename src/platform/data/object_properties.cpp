/*
 * Recognises the property keys and writes one property at a time to a scene object. readProperty
 * first checks that the JSON value has the form its key needs and only then calls the setter, so a
 * refused value leaves the object as it was.
 */
#include "platform/data/object_properties.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/json_values.hpp"

namespace tarmac {

bool isPropertyKey(std::string_view key) {
    return std::find(kPropertyKeys.begin(), kPropertyKeys.end(), key) != kPropertyKeys.end();
}

bool readProperty(Diagnostics& diag, SceneObject& o, std::string_view key, const nlohmann::json& value,
                  const std::string& place, std::string_view object) {
    auto fail = [&](const std::string& expected) {
        diag.error(place, object, expected + ", got " + describeJson(value));
        return false;
    };
    if (key == "name" || key == "tag") {
        if (!value.is_string()) return fail("expected a text");
        if (key == "tag") o.setTag(value.get<std::string>());
        return true;
    }
    if (key == "layer") {
        auto layer = intValue(value);
        // intValue accepts negative and large integers too, so the range is checked here.
        if (!layer || *layer < 0 || *layer > 31) return fail("expected a layer number 0..31");
        o.setLayer(*layer);
        return true;
    }
    if (key == "active") {
        if (!value.is_boolean()) return fail("expected true or false");
        o.setActive(value.get<bool>());
        return true;
    }
    if (key == "rotationQuat") {
        auto q = quatArrayValue(value);
        if (!q) return fail("expected a non-zero quaternion [x, y, z, w]");
        o.transform().setLocalRotation(*q);
        return true;
    }
    // Whatever key gets this far is read as a vector, and the last branch takes anything but
    // "position" and "scale" as Euler angles. Callers must therefore pass only keys that
    // isPropertyKey accepts.
    auto v = vec3Value(value);
    if (!v) return fail("expected [x, y, z]");
    if (key == "position") o.transform().setLocalPosition(*v);
    else if (key == "scale") o.transform().setLocalScale(*v);
    else o.transform().setLocalEulerAngles(*v);
    return true;
}

}  // namespace tarmac
