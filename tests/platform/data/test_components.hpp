/*
 * Gives the data loader concrete types to fill, together with the helpers that make them known to
 * it. The components and the nested struct each have a static describe that ties JSON names to
 * member pointers, and the enum supplies its names through an overload. Component types go into
 * the registry and the mesh factory into the asset library before objects that use them are built.
 * Tests then read the public members directly and look at the log's error lines for problems.
 */
#pragma once
// Small components with a field of every kind, for the data layer's tests.
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/core.hpp"
#include "platform/core/curve.hpp"
#include "platform/data/data.hpp"

namespace tarmac::data_test {

// The values have a gap on purpose of coverage: Fast is third in the list but has the value 5, so
// mixing up index and value would show.
enum class DriveMode { Off = 0, Slow = 1, Fast = 5 };
// Kept in step with the enum by hand: a new enumerator needs its name and number here too.
inline constexpr std::array<EnumName, 3> kDriveModeNames{{{"Off", 0}, {"Slow", 1}, {"Fast", 5}}};
// The parameter is unnamed because its type alone picks the overload.
inline std::span<const EnumName> enumNames(DriveMode) { return kDriveModeNames; }

struct TestMesh {
    static constexpr std::string_view kAssetType = "Mesh";
    std::string name;
};

// A plain struct, not a component, used as the element type of Gauge::lanes. A list entry that
// leaves out a field keeps the default given here, such as a width of 1.
struct Lane {
    int id = 0;
    float width = 1.0f;
    std::string label;
    Ref<SceneObject> marker;
    std::vector<int> slots;
    static void describe(FieldList<Lane>& f) {
        f.field<&Lane::id>("id").field<&Lane::width>("width").field<&Lane::label>("label");
        f.field<&Lane::marker>("marker").field<&Lane::slots>("slots");
    }
};

class Counter : public Component {
    TARMAC_COMPONENT(Counter)
    int lapNumber = 3;
    Ref<SceneObject> partner;
    static void describe(FieldList<Counter>& f) {
        f.field<&Counter::lapNumber>("lapNumber").field<&Counter::partner>("partner");
    }
};

class Gauge : public Component {
    TARMAC_COMPONENT(Gauge)
    bool flag = false;
    int count = 0;
    float speed = 0.0f;
    std::string label = "none";
    Vec2 offset{0, 0};
    Vec3 target{0, 0, 0};
    Color tint{1, 1, 1, 1};
    // Quat takes w first, so this is the identity rotation.
    Quat turn{1, 0, 0, 0};
    Curve response;
    LayerMask mask;
    DriveMode mode = DriveMode::Off;
    Ref<Counter> counter;
    Ref<SceneObject> marker;
    std::shared_ptr<const TestMesh> mesh;
    std::vector<Lane> lanes;
    std::vector<bool> flags;
    std::vector<Ref<SceneObject>> items;
    std::vector<DriveMode> modes;

    // These strings are the keys that tests write under "fields". A renamed key has to be changed
    // here and in the JSON together.
    static void describe(FieldList<Gauge>& f) {
        f.field<&Gauge::flag>("flag").field<&Gauge::count>("count").field<&Gauge::speed>("speed");
        f.field<&Gauge::label>("label").field<&Gauge::offset>("offset").field<&Gauge::target>("target");
        f.field<&Gauge::tint>("tint").field<&Gauge::turn>("turn").field<&Gauge::response>("response");
        f.field<&Gauge::mask>("mask").field<&Gauge::mode>("mode").field<&Gauge::counter>("counter");
        f.field<&Gauge::marker>("marker").field<&Gauge::mesh>("mesh").field<&Gauge::lanes>("lanes");
        f.field<&Gauge::flags>("flags").field<&Gauge::items>("items").field<&Gauge::modes>("modes");
    }
};

inline void registerTestComponents(ComponentRegistry& registry) {
    registry.add<Counter>();
    registry.add<Gauge>();
}

// Meshes exist for any name that does not start with "Missing".
inline void addTestAssets(AssetLibrary& assets) {
    // The result is type-erased, so "Mesh" must stay equal to TestMesh::kAssetType: nothing in the
    // pointer itself tells what it holds. A null result stands for a name without an asset.
    assets.addFactory("Mesh", [](std::string_view name) -> std::shared_ptr<const void> {
        if (name.starts_with("Missing")) return nullptr;
        // The name is copied into a string, so the mesh does not depend on the caller's text
        // staying alive.
        return std::make_shared<const TestMesh>(TestMesh{std::string(name)});
    });
}

inline std::filesystem::path fixturesDir() { return std::filesystem::path(TARMAC_SOURCE_DIR) / "tests/platform/data/fixtures"; }

// Error lines of a log, for "exactly one error" checks.
inline std::vector<std::string> errorLines(const Log& log) {
    // Holds copies of the text, so a result that was kept stays valid after the log is cleared.
    std::vector<std::string> out;
    for (const auto& l : log.lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

}  // namespace tarmac::data_test
