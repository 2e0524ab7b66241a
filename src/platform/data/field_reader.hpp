#pragma once
// Sets described fields (field.hpp) from JSON values, by the field's kind. A bad value is
// reported and skipped: the field keeps its default and the rest is read. References are not
// set here but collected, so that they can be resolved once every object of the file exists.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/field.hpp"

namespace tarmac {

class AssetLibrary;
class Diagnostics;
class SceneObject;

// A reference field waiting for its target.
struct PendingRef {
    void* field = nullptr;
    const FieldType* type = nullptr;
    std::string target;        // a path of object names, or a template name
    bool toTemplate = false;  // {"template": ...} rather than {"ref": ...}
    std::string place;
    std::string object;
    SceneObject* holder = nullptr;  // the object whose component has the field ("../" paths start there)
};

class FieldReader {
public:
    // `assets` may be null: asset fields are then reported as unresolvable.
    FieldReader(Diagnostics& diagnostics, AssetLibrary* assets, std::vector<PendingRef>& pending)
        : diag_(diagnostics), assets_(assets), pending_(pending) {}

    // The object whose fields are read next, for references relative to it.
    void setHolder(SceneObject* holder) { holder_ = holder; }

    // Sets the fields named in `values` (a JSON object) on `owner` (the described object
    // itself). `typeName` names the owner in "has no field" messages.
    void readFields(const std::vector<Field>& fields, void* owner, std::string_view typeName, const nlohmann::json& values,
                    const std::string& place, std::string_view object);
    // One value into the field at `address`; false (reported) when it does not fit.
    bool readValue(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                   std::string_view object);

private:
    bool fail(const std::string& place, std::string_view object, std::string_view expected, const nlohmann::json& got);
    bool readList(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                  std::string_view object);
    bool readRef(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                 std::string_view object);
    bool readAsset(const FieldType& type, void* address, const nlohmann::json& value, const std::string& place,
                   std::string_view object);

    Diagnostics& diag_;
    AssetLibrary* assets_;
    std::vector<PendingRef>& pending_;
    SceneObject* holder_ = nullptr;
};

}  // namespace tarmac
