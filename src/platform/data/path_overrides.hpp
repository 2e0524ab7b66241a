#pragma once
// "set" on an object entry: changes what the entry built, usually a copy of a template,
// anywhere below it, by a path of child names ending in a property or a component's field.
//
//   "set": {
//     "position": [0, 1, 0],                        a property of the object itself
//     "Label/active": false,                        a property of a child (names joined by "/")
//     "RectTransform.anchoredPosition": [0, -40],   a field of the object's first RectTransform
//     "Label/Text.text": "GO",                      a field of a child's component
//     "Icon/Image[1].color": "#FF0000FF",           of its second Image
//     "Label/Text": {"text": "GO", "fontSize": 30}, several fields of one component
//     "Label/Text.enabled": false                   the component's switch (unless it has a
//   }                                               field of that name)
//
// A field is read as in "fields": a struct value changes only the fields it names, a list
// replaces the list. Every path is found before anything is changed, so a "name" given in
// the same "set" does not change what the other paths find.
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace tarmac {

class ComponentRegistry;
class Diagnostics;
class FieldReader;
class SceneObject;

class PathOverrides {
public:
    PathOverrides(Diagnostics& diagnostics, const ComponentRegistry& registry, FieldReader& fields)
        : diag_(diagnostics), registry_(registry), fields_(fields) {}

    // Applies the overrides `sets` (the "set" value of the entry at `place`) below `o`.
    // `object` names the entry in messages. Each bad override is reported and skipped.
    void apply(SceneObject& o, const nlohmann::json& sets, const std::string& place, std::string_view object);

private:
    SceneObject* find(SceneObject& from, std::string_view path, const std::string& place, std::string_view object);
    void set(SceneObject& target, std::string_view leaf, const nlohmann::json& value, const std::string& place,
             std::string_view object);

    Diagnostics& diag_;
    const ComponentRegistry& registry_;
    FieldReader& fields_;
};

}  // namespace tarmac
