/*
 * Applies overrides, keyed by paths such as "Panel/Title/Text.size", to an object and its
 * descendants. apply splits each key at its last slash, find walks the child names before it, and
 * set takes the leaf as an object property or as a component with an optional index and field.
 * Property values go to readProperty and component fields to fields_. An override that cannot be
 * placed is reported and dropped, while the others are still applied.
 */
#include "platform/data/path_overrides.hpp"

#include <charconv>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/data/closest_name.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/field_reader.hpp"
#include "platform/data/object_properties.hpp"

namespace tarmac {
namespace {

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// "Type", "Type.field", "Type[2]" or "Type[2].field".
struct ComponentLeaf {
    // `type` and `field` are views into the text given to parseLeaf, so that text must outlive
    // them.
    std::string_view type;
    std::size_t index = 0;
    std::string_view field;  // empty: the value names several fields
};

// For "Image[2].color" the type ends at position 5, the brackets give index 2 and the remaining
// ".color" gives the field "color". Without brackets the index stays 0, the first component of
// that type.
std::optional<ComponentLeaf> parseLeaf(std::string_view leaf) {
    ComponentLeaf out;
    const auto end = leaf.find_first_of(".[");
    out.type = leaf.substr(0, end);
    if (out.type.empty()) return std::nullopt;
    std::string_view rest = end == std::string_view::npos ? std::string_view{} : leaf.substr(end);
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        const std::string_view digits = rest.substr(1, close - 1);
        const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.index);
        // from_chars stops at the first character that is not a digit, so the pointer check is
        // what refuses "[2x]"; an index too large for size_t shows in ec.
        if (ec != std::errc{} || ptr != digits.data() + digits.size()) return std::nullopt;
        rest.remove_prefix(close + 1);
    }
    if (rest.empty()) return out;
    // After the type and index only one ".field" may follow: "Type.", "Type[1]x" and "Type.a.b"
    // are refused.
    if (rest.front() != '.' || rest.size() == 1 || rest.find_first_of(".[]", 1) != std::string_view::npos)
        return std::nullopt;
    out.field = rest.substr(1);
    return out;
}

// "RectTransform, 2 Image" for "it has ..." texts.
std::string componentList(const SceneObject& o) {
    // The vector keeps the types in the order they first occur on the object.
    std::vector<std::pair<std::string_view, int>> counts;
    for (const auto& c : o.components()) {
        auto it = counts.begin();
        while (it != counts.end() && it->first != c->type().name) ++it;
        if (it == counts.end()) counts.emplace_back(c->type().name, 1);
        else ++it->second;
    }
    if (counts.empty()) return "none";
    std::string out;
    for (const auto& [name, n] : counts)
        out += (out.empty() ? "" : ", ") + (n > 1 ? std::to_string(n) + " " : std::string()) + std::string(name);
    return out;
}

}  // namespace

void PathOverrides::apply(SceneObject& o, const nlohmann::json& sets, const std::string& place,
                          std::string_view object) {
    if (!sets.is_object()) {
        diag_.error(place, object,
                    "expected overrides {\"Child/Component.field\": value, ...}, got " + describeJson(sets));
        return;
    }
    struct Found {
        SceneObject* target;
        std::string leaf;
        const nlohmann::json* value;
        std::string place;
    };
    // Every path is resolved before anything is set, because a "name" override can rename an
    // object that other paths run through: once "A/name" has been applied, "A/B/active" would no
    // longer find A. `value` points into `sets`, which outlives this list.
    std::vector<Found> found;
    for (const auto& [key, value] : sets.items()) {
        const std::string at = pointerTo(place, key);
        const std::string_view path = key;
        const auto slash = path.rfind('/');
        const std::string_view leaf = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (leaf.empty()) {
            diag_.error(at, object, "the path ends in \"/\": name a property or a Component.field after it");
            continue;
        }
        SceneObject* target = slash == std::string_view::npos ? &o : find(o, path.substr(0, slash), at, object);
        if (target) found.push_back({target, std::string(leaf), &value, at});
    }
    for (const auto& f : found) set(*f.target, f.leaf, *f.value, f.place, object);
}

// Among children with the same name the first is taken. `reached` grows by one segment per step,
// so a message shows how far the path got. An empty segment, as in "A//B/name" or after a leading
// slash, is an error.
SceneObject* PathOverrides::find(SceneObject& from, std::string_view path, const std::string& place,
                                 std::string_view object) {
    SceneObject* at = &from;
    std::string reached = from.name();
    while (true) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        if (segment.empty()) {
            diag_.error(place, object, "an empty name in the path, under " + inQuotes(reached));
            return nullptr;
        }
        SceneObject* next = nullptr;
        std::vector<std::string_view> names;
        for (const auto& c : at->children()) {
            names.push_back(c->name());
            if (!next && c->name() == segment) next = c.get();
        }
        if (!next) {
            diag_.error(place, object,
                        "no object " + inQuotes(segment) + " under " + inQuotes(reached) + didYouMean(segment, names));
            return nullptr;
        }
        at = next;
        reached += "/" + std::string(segment);
        if (slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
}

void PathOverrides::set(SceneObject& target, std::string_view leaf, const nlohmann::json& value,
                        const std::string& place, std::string_view object) {
    // Properties are tried first, so a component type named like a property key could not be
    // reached. readProperty only checks "name"; the renaming is done here, once the value has
    // passed.
    if (isPropertyKey(leaf)) {
        if (readProperty(diag_, target, leaf, value, place, object) && leaf == "name")
            target.setName(value.get<std::string>());
        return;
    }
    const auto parsed = parseLeaf(leaf);
    if (!parsed) {
        diag_.error(place, object,
                    "expected a property or Component.field, Component[n].field or Component after the path, got " +
                        inQuotes(leaf));
        return;
    }
    const ComponentType* type = registry_.find(parsed->type);
    if (!type) {
        std::vector<std::string_view> names = registry_.names();
        // Equal lengths mean that the leaf has neither an index nor a field.
        if (parsed->type.size() == leaf.size()) {
            // A bare word may be a misspelt property as well as a component.
            names.insert(names.end(), kPropertyKeys.begin(), kPropertyKeys.end());
            diag_.error(place, object,
                        "no property or component type " + inQuotes(leaf) + didYouMean(leaf, names));
        } else {
            diag_.error(place, object,
                        "unknown component type " + inQuotes(parsed->type) + didYouMean(parsed->type, names));
        }
        return;
    }
    Component* component = nullptr;
    // `skip` goes down only on components of the wanted type, as && leaves it alone for others:
    // for "Image[1]" the first Image takes it from 1 to 0 and the second matches. Types are
    // compared by address, not by name.
    std::size_t skip = parsed->index;
    for (const auto& c : target.components())
        if (&c->type() == type && skip-- == 0) {
            component = c.get();
            break;
        }
    if (!component) {
        const std::string which = std::string(type->name) + (parsed->index ? "[" + std::to_string(parsed->index) + "]" : "");
        diag_.error(place, object,
                    "object " + inQuotes(target.name()) + " has no " + which + " component (it has " +
                        componentList(target) + ")");
        return;
    }
    void* self = type->self(*component);
    // This must precede the reads, since fields_ stores the holder with each reference it queues.
    fields_.setHolder(&target);
    if (parsed->field.empty()) {
        fields_.readFields(type->fields(), self, type->name, value, place, object);
        return;
    }
    const Field* field = nullptr;
    std::vector<std::string_view> names;
    for (const auto& f : type->fields()) {
        names.push_back(f.name);
        if (f.name == parsed->field) field = &f;
    }
    // A described field named "enabled" takes precedence; otherwise the word switches the
    // component itself.
    if (!field && parsed->field == "enabled") {
        if (value.is_boolean()) component->setEnabled(value.get<bool>());
        else diag_.error(place, object, "expected true or false, got " + describeJson(value));
        return;
    }
    if (!field) {
        diag_.error(place, object,
                    std::string(type->name) + " has no field " + inQuotes(parsed->field) + didYouMean(parsed->field, names));
        return;
    }
    fields_.readValue(*field->type, field->address(self), value, place, object);
}

}  // namespace tarmac
