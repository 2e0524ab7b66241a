/*
 * Turns JSON values into typed writes through untyped addresses, led by the FieldType that
 * describes each field. readFields matches keys to fields and hands each value to readValue, which
 * switches on the kind; structs go back to readFields and list elements to readValue, so the
 * recursion follows the nesting of the JSON. A failure is reported through diag_ and the walk goes
 * on with the next sibling. A non-null reference only adds an entry to pending_, holding the
 * field's address and the current holder_, so setHolder must come first and the written objects
 * must stay in place until those entries are used.
 */
#include "platform/data/field_reader.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/curve.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/closest_name.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/json_values.hpp"

namespace tarmac {
namespace {

// The cast is unchecked: T has to be exactly the type of the object at `address`, so each case of
// readValue must pass the type its FieldKind stands for.
template <class T>
void store(void* address, const T& value) {
    *static_cast<T*>(address) = value;
}

std::vector<std::string_view> fieldNames(const std::vector<Field>& fields) {
    std::vector<std::string_view> names;
    names.reserve(fields.size());
    for (const auto& f : fields) names.push_back(f.name);
    return names;
}

const Field* findField(const std::vector<Field>& fields, std::string_view name) {
    for (const auto& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

constexpr std::string_view kKeyForm = "expected [time, value] or [time, value, inTangent, outTangent]";

}  // namespace

bool FieldReader::fail(const std::string& place, std::string_view object, std::string_view expected,
                       const nlohmann::json& got) {
    diag_.error(place, object, std::string(expected) + ", got " + describeJson(got));
    return false;
}

// Fields absent from `values` are not touched, and a bad entry does not undo those already
// written. Each field's address is worked out from `owner`, so it must be an object of the type
// that `fields` describes.
void FieldReader::readFields(const std::vector<Field>& fields, void* owner, std::string_view typeName,
                             const nlohmann::json& values, const std::string& place, std::string_view object) {
    if (!values.is_object()) {
        fail(place, object, "expected an object of field values {\"name\": value, ...}", values);
        return;
    }
    for (const auto& [key, value] : values.items()) {
        const std::string at = pointerTo(place, key);
        const Field* field = findField(fields, key);
        if (!field) {
            const auto names = fieldNames(fields);
            // Struct values come in with an empty typeName, hence the wording without an owner.
            std::string message = typeName.empty() ? "no field \"" + key + "\" here"
                                                   : std::string(typeName) + " has no field \"" + key + "\"";
            diag_.error(at, object, message + didYouMean(key, names));
            continue;
        }
        readValue(*field->type, field->address(owner), value, at, object);
    }
}

bool FieldReader::readValue(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                            std::string_view object) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.is_boolean()) return fail(place, object, "expected true or false", value);
            store(address, value.get<bool>());
            return true;
        case FieldKind::Int:
            if (auto v = intValue(value)) {
                store(address, *v);
                return true;
            }
            // integralNumber is asked only to choose the message: a whole number that intValue
            // refused is out of range, anything else is not an integer.
            return fail(place, object,
                        integralNumber(value) ? "expected an integer in 32-bit range" : "expected an integer", value);
        case FieldKind::Float:
            if (auto v = floatValue(value)) {
                store(address, *v);
                return true;
            }
            return fail(place, object, "expected a number", value);
        case FieldKind::String:
            if (!value.is_string()) return fail(place, object, "expected a text", value);
            store(address, value.get<std::string>());
            return true;
        case FieldKind::Vec2:
            if (auto v = vec2Value(value)) {
                store(address, *v);
                return true;
            }
            return fail(place, object, "expected [x, y]", value);
        case FieldKind::Vec3:
            if (auto v = vec3Value(value)) {
                store(address, *v);
                return true;
            }
            return fail(place, object, "expected [x, y, z]", value);
        case FieldKind::Vec4:
            if (auto v = colourValue(value)) {
                store(address, *v);
                return true;
            }
            return fail(place, object, "expected [x, y, z, w] or a colour \"#RRGGBB\" or \"#RRGGBBAA\"", value);
        case FieldKind::Quat:
            if (auto v = rotationValue(value)) {
                store(address, *v);
                return true;
            }
            return fail(place, object, "expected Euler angles [x, y, z] or {\"x\", \"y\", \"z\", \"w\"}", value);
        case FieldKind::LayerMask:
            if (auto v = layerMaskValue(value)) {
                store(address, *v);
                return true;
            }
            return fail(place, object, "expected a layer mask: an integer bit mask or {\"layers\": [0..31, ...]}", value);
        case FieldKind::Curve: {
            // contains must be tested before value["keys"]: on a const JSON object, operator[]
            // with a missing key is undefined behaviour. The size test turns away any other key
            // beside "keys".
            if (!value.is_object() || value.size() != 1 || !value.contains("keys") || !value["keys"].is_array())
                return fail(place, object, "expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}",
                            value);
            // The curve is built aside and then replaces the old one whole. Keys that fail are
            // reported and left out, yet the result is still true, so a list with some bad keys
            // gives a curve of the good ones.
            Curve curve;
            const auto& keys = value["keys"];
            const std::string keysPlace = pointerTo(place, "keys");
            for (std::size_t i = 0; i < keys.size(); ++i) {
                const auto& k = keys[i];
                // t and v start empty and the tangents at 0, so an entry of the wrong shape fails
                // the test below through t, while [1, 5] becomes the key {1, 5, 0, 0}.
                std::optional<float> t, v, in = 0.0f, out = 0.0f;
                if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
                    t = floatValue(k[0]);
                    v = floatValue(k[1]);
                    if (k.size() == 4) {
                        in = tangentValue(k[2]);
                        out = tangentValue(k[3]);
                    }
                }
                // A key that addKey refuses is reported like a malformed one. The dereferences are
                // reached only when all four values are present, as || stops at the first failure.
                if (!t || !v || !in || !out || !curve.addKey(Keyframe{*t, *v, *in, *out}))
                    fail(pointerTo(keysPlace, i), object, kKeyForm, k);
            }
            *static_cast<Curve*>(address) = std::move(curve);
            return true;
        }
        case FieldKind::Enum: {
            // A name or a number is accepted, but only one listed in enumNames, so no unlisted
            // value reaches enumSet.
            const auto names = type.enumNames();
            if (value.is_string()) {
                const auto& text = value.get_ref<const std::string&>();
                for (const auto& n : names)
                    if (n.name == text) {
                        type.enumSet(address, n.value);
                        return true;
                    }
            } else if (auto v = intValue(value)) {
                for (const auto& n : names)
                    if (n.value == *v) {
                        type.enumSet(address, n.value);
                        return true;
                    }
            }
            std::vector<std::string_view> list;
            for (const auto& n : names) list.push_back(n.name);
            std::string expected = "expected one of " + joinNames(list);
            // A wrong number gets the list without a suggestion; get_ref would throw on a value
            // that is not a string.
            if (value.is_string()) expected = expected + didYouMean(value.get_ref<const std::string&>(), list);
            return fail(place, object, expected, value);
        }
        case FieldKind::Ref: return readRef(type, address, value, place, object);
        case FieldKind::Asset: return readAsset(type, address, value, place, object);
        case FieldKind::Struct:
            if (!value.is_object()) return fail(place, object, "expected an object {\"field\": value, ...}", value);
            // The result is true even when fields inside failed: those have been reported at their
            // own places.
            readFields(type.structFields(), address, {}, value, place, object);
            return true;
        case FieldKind::List: return readList(type, address, value, place, object);
    }
    return fail(place, object, "a field of a kind the loader does not know", value);
}

bool FieldReader::readList(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                           std::string_view object) {
    if (!value.is_array()) return fail(place, object, "expected a list [...]", value);
    const FieldType& element = type.element();
    // The one resize comes before any element is read: readRef may keep an element address from
    // listAt in pending_, and it would dangle if the storage moved afterwards. An empty array
    // empties the list.
    type.listResize(address, value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string at = pointerTo(place, i);
        // A packed list such as std::vector<bool> has no bool address to give out, so a list with
        // listSetBool is written by index instead of through readValue.
        if (type.listSetBool) {
            if (value[i].is_boolean()) type.listSetBool(address, i, value[i].get<bool>());
            else fail(at, object, "expected true or false", value[i]);
        } else {
            // A bad element keeps its default; the others are still read.
            readValue(element, type.listAt(address, i), value[i], at, object);
        }
    }
    return true;
}

bool FieldReader::readRef(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                          std::string_view object) {
    if (value.is_null()) {
        type.refSetObject(address, nullptr);
        return true;
    }
    if (value.is_object() && value.size() == 1) {
        for (const char* key : {"ref", "template"}) {
            auto it = value.find(key);
            if (it != value.end() && it->is_string()) {
                // The target is not looked up here, so true means only that the form was right.
                // key[0] == 't' tells "template" from "ref", and holder_ is copied now because the
                // next setHolder changes it.
                pending_.push_back(PendingRef{address, &type, it->get<std::string>(), key[0] == 't', place,
                                              std::string(object), holder_});
                return true;
            }
        }
    }
    return fail(place, object, "expected a reference {\"ref\": \"path/of/names\"} or {\"template\": \"Name\"}", value);
}

bool FieldReader::readAsset(const FieldType& type, void* address, const nlohmann::json& value,
                            const std::string& place, std::string_view object) {
    if (value.is_null()) {
        type.assetSet(address, nullptr);
        return true;
    }
    // Points at the text inside `value`, so that both forms, "Name" and {"asset": "Name"}, share
    // the lookup below.
    const nlohmann::json* name = nullptr;
    if (value.is_string()) name = &value;
    else if (value.is_object() && value.size() == 1 && value.contains("asset") && value["asset"].is_string())
        name = &value["asset"];
    if (!name)
        return fail(place, object, "expected an asset {\"asset\": \"Name\"} or a " + std::string(type.assetType) + " name",
                    value);
    const auto& text = name->get_ref<const std::string&>();
    // Without a library the lookup counts as a miss and gives the same message as an unknown name.
    auto asset = assets_ ? assets_->find(type.assetType, text) : nullptr;
    if (!asset) {
        diag_.error(place, object, "no " + std::string(type.assetType) + " asset named \"" + text + "\"");
        return false;
    }
    type.assetSet(address, std::move(asset));
    return true;
}

}  // namespace tarmac
