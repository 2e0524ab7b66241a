/*
 * Turns parsed JSON documents into trees of scene objects in two passes. The first walks the
 * entries: a good one becomes a new object or a copy of a template, which fill() then changes with
 * the entry's properties, components, children and, last, its "set" overrides. Reference fields
 * met on the way are only noted in one pending list, since their targets may not be built yet. The
 * second pass, Build::resolve(), hands the noted object paths to a lookup supplied by readScene()
 * or readTemplate(), because the two formats start their paths at different places. One Build
 * serves one document.
 */
#include "platform/data/scene_reader.hpp"

#include <algorithm>
#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/core/scene_object.hpp"
#include "platform/data/closest_name.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/field_reader.hpp"
#include "platform/data/json_values.hpp"
#include "platform/data/object_properties.hpp"
#include "platform/data/path_overrides.hpp"
#include "platform/data/template_library.hpp"

namespace tarmac {
namespace {

using nlohmann::json;

// Only feeds the suggestion for a misspelt key; fill() decides which keys are accepted. A new key
// therefore needs handling there as well as a place here, and the array size has to grow with it.
constexpr std::array<std::string_view, 12> kObjectKeys = {
    "name",  "tag",        "layer",    "active",   "position", "rotation", "rotationQuat",
    "scale", "components", "children", "instance", "set"};
constexpr std::array<std::string_view, 3> kComponentKeys = {"type", "enabled", "fields"};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

// One document being built: its messages, the references waiting for their targets, and how
// a path of names finds an object in it.
class Build {
public:
    Build(Log& log, const ComponentRegistry& registry, AssetLibrary* assets, TemplateLibrary* templates,
          std::string_view file)
        : diag_(log, std::string(file)),
          registry_(registry),
          templates_(templates),
          fields_(diag_, assets, pending_),
          overrides_(diag_, registry, fields_) {}

    Diagnostics& diagnostics() { return diag_; }

    // The root of an object entry, or nullptr (reported) when the entry cannot be built.
    std::unique_ptr<SceneObject> makeRoot(const json& entry, const std::string& place) {
        if (!checkEntry(entry, place)) return nullptr;
        const SceneObject* source = nullptr;
        // The condition also assigns `source`. An entry with "instance" whose template cannot be
        // had is dropped whole, not built as an empty object; instanceSource() has reported the
        // reason by then.
        if (entry.contains("instance") && !(source = instanceSource(entry, place))) return nullptr;
        // Filling a copy keeps the template itself unchanged for its other uses.
        std::unique_ptr<SceneObject> root = source ? source->cloneTree() : std::make_unique<SceneObject>();
        fill(*root, entry, place, source);
        return root;
    }

    // Points every waiting reference at its target. `findPath` resolves the reference's path
    // of names in the document, or gives the reason it cannot.
    template <class FindPath>
    void resolve(FindPath&& findPath) {
        // Has to run after the last makeRoot() call, since references noted later would not be
        // visited. One that fails is reported and the loop goes on with the next.
        for (const auto& p : pending_) {
            SceneObject* target = nullptr;
            std::string what;
            if (p.toTemplate) {
                what = "template " + inQuotes(p.target);
                // The field is pointed at the library's own object, not at a copy as with
                // "instance". templateObject() reports its failures itself, so no second message
                // is given here.
                target = templateObject(p.target, p.place, p.object);
                if (!target) continue;
            } else {
                what = "object at " + inQuotes(p.target);
                std::string problem;
                target = findPath(p, problem);
                if (!target) {
                    diag_.error(p.place, p.object, "reference " + inQuotes(p.target) + " names no object: " + problem);
                    continue;
                }
            }
            // Refused when the target lacks the component the field wants. The message names that
            // component type if the field's type gives one and says "matching" otherwise.
            if (!p.type->refSetObject(p.field, target)) {
                const ComponentType* wanted = p.type->refComponentType();
                diag_.error(p.place, p.object,
                            "the " + what + " has no " + std::string(wanted ? wanted->name : "matching") + " component");
            }
        }
    }

private:
    bool checkEntry(const json& entry, const std::string& place) {
        if (entry.is_object()) return true;
        diag_.error(place, {}, "expected an object {\"name\": ..., \"components\": [...]}, got " + describeJson(entry));
        return false;
    }

    // Serves both "instance" entries and template references. Each failing status gets its own
    // message here before null is returned, so callers add none.
    SceneObject* templateObject(const std::string& name, const std::string& place, std::string_view object) {
        if (!templates_) {
            diag_.error(place, object, "no template library to find template " + inQuotes(name) + " in");
            return nullptr;
        }
        const TemplateLibrary::Lookup found = templates_->lookup(name);
        switch (found.status) {
            case TemplateLibrary::Status::Found: return found.object;
            case TemplateLibrary::Status::Missing: {
                const auto names = templates_->names();
                diag_.error(place, object, "no template named " + inQuotes(name) + didYouMean(name, names));
                break;
            }
            case TemplateLibrary::Status::Broken:
                diag_.error(place, object, "template " + inQuotes(name) + " could not be loaded (its errors are above)");
                break;
            case TemplateLibrary::Status::Cycle:
                diag_.error(place, object, "template " + inQuotes(name) + " is used inside itself");
                break;
        }
        return nullptr;
    }

    // Callers test contains("instance") first: operator[] on a const json requires the key to
    // exist.
    const SceneObject* instanceSource(const json& entry, const std::string& place) {
        const json& name = entry["instance"];
        const std::string at = pointerTo(place, "instance");
        if (!name.is_string()) {
            diag_.error(at, {}, "expected a template name, got " + describeJson(name));
            return nullptr;
        }
        // Named in messages only when the entry names it: the copy has no name of its own yet.
        auto given = entry.find("name");
        return templateObject(name.get<std::string>(), at,
                              given != entry.end() && given->is_string() ? given->get_ref<const std::string&>() : "");
    }

    // The name for messages, also set on the object by fill(): the entry's own, else that of the
    // template's root, else "GameObject". A "name" that is not a string counts as not given.
    static std::string displayName(const json& entry, const SceneObject* source) {
        auto it = entry.find("name");
        if (it != entry.end() && it->is_string()) return it->get<std::string>();
        return source ? source->name() : "GameObject";
    }

    void makeChild(SceneObject& parent, const json& entry, const std::string& place) {
        if (!checkEntry(entry, place)) return;
        const SceneObject* source = nullptr;
        if (entry.contains("instance") && !(source = instanceSource(entry, place))) return;
        SceneObject& child = source ? parent.addChild(source->cloneTree()) : parent.addChild("GameObject");
        fill(child, entry, place, source);
    }

    // nlohmann::json keeps object keys sorted, so the loop below does not follow the order in the
    // file: "children" are built before "components" are read, and "position" comes after both.
    // Steps that depend on others are therefore taken after the loop.
    void fill(SceneObject& o, const json& entry, const std::string& place, const SceneObject* source) {
        const std::string name = displayName(entry, source);
        o.setName(name);
        bool hasEuler = false;
        for (const auto& [key, value] : entry.items()) {
            const std::string at = pointerTo(place, key);
            // "instance" has already been used by the caller to choose `source`; "set" waits until
            // the rest is in place.
            if (key == "instance" || key == "set") continue;
            if (key == "rotationQuat") {
                // Handled below, once we know whether Euler angles were given too.
            } else if (isPropertyKey(key)) {
                // Only a "rotation" that readProperty() accepts counts as given. If it returns
                // false, a "rotationQuat" in the same entry is still applied.
                if (readProperty(diag_, o, key, value, at, name) && key == "rotation") hasEuler = true;
            } else if (key == "components") {
                // A non-null `source` means that `o` is a copy which may already have components,
                // so entries are matched with those before new ones are made.
                readComponents(o, value, at, name, source != nullptr);
            } else if (key == "children") {
                if (!value.is_array()) {
                    diag_.error(at, name, "expected a list of objects, got " + describeJson(value));
                    continue;
                }
                // makeChild() comes back to fill() for each child. A bad entry is left out of the
                // tree but still uses up its index, so messages keep naming positions in the file:
                // index 2 is the third entry even if the second was dropped.
                for (std::size_t i = 0; i < value.size(); ++i) makeChild(o, value[i], pointerTo(at, i));
            } else {
                diag_.error(at, name, "unknown key " + inQuotes(key) + didYouMean(key, kObjectKeys));
            }
        }
        if (auto it = entry.find("rotationQuat"); it != entry.end()) {
            const std::string at = pointerTo(place, "rotationQuat");
            if (hasEuler) diag_.error(at, name, "give either \"rotation\" or \"rotationQuat\", not both");
            else readProperty(diag_, o, "rotationQuat", *it, at, name);
        }
        // Last, so that the paths reach the template's children and the ones added here.
        if (auto it = entry.find("set"); it != entry.end()) overrides_.apply(o, *it, pointerTo(place, "set"), name);
    }

    // On an instance, the n-th entry of a type sets the fields of the n-th component of that
    // type already on the instance root; entries beyond those add components.
    void readComponents(SceneObject& o, const json& list, const std::string& place, const std::string& name,
                        bool overridesExisting) {
        if (!list.is_array()) {
            diag_.error(place, name, "expected a list of components, got " + describeJson(list));
            return;
        }
        // How many entries of each type have come so far, which is also the position of the
        // component the next such entry is meant for.
        std::map<const ComponentType*, int> seen;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            const std::string at = pointerTo(place, i);
            if (!entry.is_object()) {
                diag_.error(at, name, "expected a component {\"type\": \"Name\", \"fields\": {...}}, got " + describeJson(entry));
                continue;
            }
            auto typeIt = entry.find("type");
            // One check covers two mistakes: a missing "type" is reported at the component entry,
            // a "type" that is not a string at its own key.
            if (typeIt == entry.end() || !typeIt->is_string()) {
                diag_.error(typeIt == entry.end() ? at : pointerTo(at, "type"), name,
                            "expected the component's \"type\" name" +
                                (typeIt == entry.end() ? std::string() : ", got " + describeJson(*typeIt)));
                continue;
            }
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const ComponentType* type = registry_.find(typeName);
            if (!type) {
                const auto names = registry_.names();
                diag_.error(pointerTo(at, "type"), name, "unknown component type " + inQuotes(typeName) + didYouMean(typeName, names));
                continue;
            }
            Component* target = nullptr;
            std::unique_ptr<Component> created;
            if (overridesExisting) {
                // Gives 0 for the first entry of a type, 1 for the second. If the copy has two
                // Image components, Image entries 0 and 1 find them, while entry 2 runs out of
                // matches and creates a third. That one is added before entry 3 is read, which
                // then passes over three and creates a fourth.
                int skip = seen[type]++;
                // `skip` goes down only for components of this type, because && stops before it
                // for the others.
                for (const auto& c : o.components())
                    if (&c->type() == type && skip-- == 0) {
                        target = c.get();
                        break;
                    }
            }
            if (!target) {
                created = type->create();
                target = created.get();
            }
            for (const auto& [key, value] : entry.items()) {
                const std::string keyAt = pointerTo(at, key);
                if (key == "type") continue;
                // Without this key the switch stays as it was: the template's on a copied
                // component, the class's own default on a new one.
                if (key == "enabled") {
                    if (value.is_boolean()) target->setEnabled(value.get<bool>());
                    else diag_.error(keyAt, name, "expected true or false, got " + describeJson(value));
                } else if (key == "fields") {
                    // One field reader serves the whole document, so it is told the holding object
                    // before each read. climb() starts from that object when a path begins with
                    // "../".
                    fields_.setHolder(&o);
                    fields_.readFields(type->fields(), type->self(*target), type->name, value, keyAt, name);
                } else {
                    diag_.error(keyAt, name, "unknown key " + inQuotes(key) + " in a component" + didYouMean(key, kComponentKeys));
                }
            }
            // Added even when some of its fields were reported as bad. Moving the unique_ptr
            // leaves the component at the same address, so references noted while its fields were
            // read still lead into it.
            if (created) o.addComponent(std::move(created));
        }
    }

    // Members are constructed in the order declared here, and `fields_` and `overrides_` are
    // handed members above them, so keep these lines in order.
    Diagnostics diag_;
    const ComponentRegistry& registry_;
    TemplateLibrary* templates_;
    std::vector<PendingRef> pending_;
    FieldReader fields_;
    PathOverrides overrides_;
};

// Removes every leading slash: "//Car/Body" becomes "Car/Body", and "/" becomes empty.
std::string_view trimLeadingSlash(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    return path;
}

// Follows `path` down from `from`, one child name per segment.
SceneObject* descend(SceneObject* from, std::string_view path, std::string& problem) {
    // Kept for the message only: from "Car", the path "Body/Wheel" with no such wheel gives: no
    // object "Wheel" under "Car/Body".
    std::string reached = from->name();
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Doubled and trailing slashes are ignored, so "Body//Wheel/" is read as "Body/Wheel".
        if (segment.empty()) continue;
        SceneObject* next = nullptr;
        // Among children of the same name the first wins, and the search does not go back: if a
        // Wheel exists only below a second Body, "Body/Wheel" fails.
        for (const auto& c : from->children())
            if (c->name() == segment) {
                next = c.get();
                break;
            }
        if (!next) {
            problem = "no object " + inQuotes(segment) + " under " + inQuotes(reached);
            return nullptr;
        }
        from = next;
        reached += "/" + std::string(segment);
    }
    // An empty path gives the starting object itself.
    return from;
}

// A path that starts with "../" is relative to the object holding the field: each ".." climbs
// one level from it. Leaves `path` at what follows the climb and returns where it starts, or
// nullptr when it climbs past the top (`above` then counts how far).
SceneObject* climb(const PendingRef& ref, std::string_view& path, int& above) {
    // With a holder at Car/Body/Wheel and the path "../../Seat", the first step reaches Body, the
    // second reaches Car, and "Seat" is left in `path`.
    SceneObject* at = ref.holder;
    above = 0;
    while (path == ".." || path.starts_with("../")) {
        // Takes off "../", or just the two dots when nothing follows them.
        path.remove_prefix(std::min<std::size_t>(path.size(), 3));
        // The step from a root to its missing parent makes `at` null but is not counted; further
        // steps are. From a root, "../Cone" returns null with `above` 0 and "../../Cone" returns
        // null with `above` 1. readScene() depends on that difference.
        if (at) at = at->parent();
        else ++above;
    }
    return at;
}

// Looks at the whole first segment: a name such as "..x" is not a climb.
bool isRelative(std::string_view path) { return path == ".." || path.starts_with("../"); }

}  // namespace

SceneReader::Result SceneReader::readScene(const json& document, std::string_view file,
                                           std::vector<std::unique_ptr<SceneObject>>& roots) {
    Build build(log_, registry_, assets_, templates_, file);
    Diagnostics& diag = build.diagnostics();
    // contains() has to come before operator[], which may not be given a missing key on a const
    // json. An unusable document leaves `roots` as it was.
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        if (document.is_object() && document.contains("objects"))
            diag.error("/objects", {}, "expected a list of objects, got " + describeJson(document["objects"]));
        else diag.error({}, {}, "expected a scene {\"objects\": [...]}, got " + describeJson(document));
        return {false, diag.errorCount()};
    }
    // Extra keys are reported but do not stop the build.
    for (const auto& [key, value] : document.items())
        if (key != "objects") diag.error(pointerTo("", key), {}, "unknown key \"" + key + "\" in a scene (expected \"objects\")");

    // The roots of this document alone. `roots` may hold others from before the call, which paths
    // do not search. These plain pointers stay good when the unique_ptrs move, as the objects stay
    // where they are.
    std::vector<SceneObject*> built;
    const json& objects = document["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (auto root = build.makeRoot(objects[i], pointerTo("/objects", i))) {
            built.push_back(root.get());
            roots.push_back(std::move(root));
        }
    build.resolve([&](const PendingRef& ref, std::string& problem) -> SceneObject* {
        std::string_view rest = ref.target;
        if (isRelative(rest)) {
            int above = 0;
            if (SceneObject* from = climb(ref, rest, above)) return descend(from, rest, problem);
            // Climbing out of a root reaches the scene: the rest names a root.
            if (above > 0 || rest.empty()) {
                // A bare ".." from a root would name the scene itself, which is no object, so it
                // fails like a climb beyond the scene.
                problem = "\"..\" climbs above the scene's root objects";
                return nullptr;
            }
        }
        // The path now counts from the top of the scene: for "Car/Body", `first` picks the root
        // Car and descend() follows "Body".
        rest = trimLeadingSlash(rest);
        const auto slash = rest.find('/');
        const std::string_view first = rest.substr(0, slash);
        if (first.empty()) {
            problem = "a path starts with a root object's name";
            return nullptr;
        }
        // Of two roots with the same name the first is taken, even if the rest of the path exists
        // only below the other.
        for (SceneObject* r : built)
            if (r->name() == first)
                return descend(r, slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1), problem);
        problem = "no root object named \"" + std::string(first) + "\"";
        return nullptr;
    });
    diag.summarize("loaded");
    // `ok` says only that there was a list of objects to build from; entries that were left out
    // show in `errors`.
    return {true, diag.errorCount()};
}

// Unlike in a scene, paths start below the root and do not name it: in a template Car, "Body"
// finds the child, while "Car/Body" looks for a child called Car.
std::unique_ptr<SceneObject> SceneReader::readTemplate(const json& document, std::string_view file,
                                                       std::string_view fallbackName, int* errors) {
    Build build(log_, registry_, assets_, templates_, file);
    Diagnostics& diag = build.diagnostics();
    std::unique_ptr<SceneObject> root;
    if (!document.is_object() || !document.contains("object")) {
        diag.error({}, {}, "expected a template {\"object\": {...}}, got " + describeJson(document));
    } else {
        for (const auto& [key, value] : document.items())
            if (key != "object")
                diag.error(pointerTo("", key), {}, "unknown key \"" + key + "\" in a template (expected \"object\")");
        // A root without a name takes the template's name (the file stem), in messages too.
        json entry = document["object"];
        // `entry` is a copy, so the caller's document does not get this name.
        if (entry.is_object() && !entry.contains("name")) entry["name"] = std::string(fallbackName);
        root = build.makeRoot(entry, "/object");
        // For a "name" that is not a string, displayName() fell back to the source's name or
        // "GameObject"; the template's name replaces that. `root` is tested first because
        // operator[] with a key can throw on an entry that is not an object.
        if (root && !entry["name"].is_string()) root->setName(std::string(fallbackName));
    }
    if (root) {
        SceneObject* top = root.get();
        build.resolve([&](const PendingRef& ref, std::string& problem) -> SceneObject* {
            std::string_view rest = ref.target;
            if (isRelative(rest)) {
                int above = 0;
                if (SceneObject* from = climb(ref, rest, above)) return descend(from, rest, problem);
                // Nothing lies above a template's root, so a single step out of it is already an
                // error, where readScene() would go on among the scene's roots.
                problem = "\"..\" climbs above the template's root";
                return nullptr;
            }
            rest = trimLeadingSlash(rest);
            // "." names the root, as does an empty path by way of descend(), and "./Body" means
            // the same as "Body".
            if (rest == ".") return top;
            if (rest.starts_with("./")) rest.remove_prefix(2);
            return descend(top, rest, problem);
        });
        diag.summarize("loaded");
    }
    // Written whether or not a root was built.
    if (errors) *errors = diag.errorCount();
    return root;
}

}  // namespace tarmac
