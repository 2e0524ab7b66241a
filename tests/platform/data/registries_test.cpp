// The component registry and the asset library.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

// Tests two lookup tables: component types by class name, and assets by type name plus asset name.
// Other exists to be offered under the name "Counter", which the registry must refuse. The asset
// test counts factory calls to tell a stored result from a fresh request.
class Other : public Component {
    TARMAC_COMPONENT(Other)
};

TEST(DataComponentRegistry, FindsTypesByClassName) {
    ComponentRegistry registry;
    EXPECT_EQ(registry.find("Counter"), nullptr);
    EXPECT_TRUE(registry.add<Counter>());
    EXPECT_TRUE(registry.add<Counter>()) << "adding the same class twice is harmless";
    EXPECT_TRUE(registry.add<Gauge>());
    // Counter was added twice and Gauge once; the repeated add returns true but makes no second
    // entry.
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(registry.find("Counter"), &Counter::staticType());
    EXPECT_EQ(registry.find("counter"), nullptr);
    EXPECT_EQ(registry.names(), (std::vector<std::string_view>{"Counter", "Gauge"}));
    auto made = registry.find("Gauge")->create();
    EXPECT_NE(dynamic_cast<Gauge*>(made.get()), nullptr);
}

TEST(DataComponentRegistry, ANameTakenByAnotherTypeIsRefused) {
    ComponentRegistry registry;
    registry.add<Counter>();
    ComponentType impostor = ComponentType::make<Other>("Counter");
    // Repeating the same type is accepted, so the refusal depends on the type behind the name, and
    // the first entry must stay in place.
    EXPECT_FALSE(registry.add(impostor));
    EXPECT_EQ(registry.find("Counter"), &Counter::staticType());
}

TEST(DataAssetLibrary, FactoriesAreAskedOnceAndAddedAssetsWin) {
    AssetLibrary assets;
    int made = 0;
    // The return type is spelled out because the two returns, nullptr and a TestMesh pointer, have
    // different types.
    assets.addFactory("Mesh", [&](std::string_view name) -> std::shared_ptr<const void> {
        ++made;
        if (name == "Missing") return nullptr;
        return std::make_shared<const TestMesh>(TestMesh{std::string(name)});
    });
    auto a = assets.find<TestMesh>("Cube");
    auto b = assets.find<TestMesh>("Cube");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(assets.find("Mesh", "Missing"), nullptr);
    EXPECT_EQ(assets.find("Mesh", "Missing"), nullptr);
    // One call for Cube, whose second lookup reused the result, plus two for Missing, makes 3.
    EXPECT_EQ(made, 3) << "failures are not cached: the asset may appear later";

    assets.add<TestMesh>("Missing", std::make_shared<const TestMesh>(TestMesh{"handmade"}));
    ASSERT_TRUE(assets.find<TestMesh>("Missing"));
    EXPECT_EQ(assets.find<TestMesh>("Missing")->name, "handmade");
    // Still 3: the asset added by hand is found without asking the factory, which would return
    // nullptr for this name.
    EXPECT_EQ(made, 3);

    EXPECT_EQ(assets.find("AudioClip", "Boom"), nullptr);
    EXPECT_FALSE(assets.hasType("AudioClip"));
    // Lookup by type name works on untyped pointers, so a plain int can serve as the clip.
    auto clip = std::make_shared<const int>(7);
    assets.add("AudioClip", "Boom", clip);
    EXPECT_EQ(assets.find("AudioClip", "Boom"), clip);
    EXPECT_TRUE(assets.hasType("AudioClip"));
}

}  // namespace
}  // namespace tarmac::data_test
