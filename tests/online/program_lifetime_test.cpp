// The online roster and the championship manager live for the whole run: the first one
// created is the instance and is kept across scene loads, a copy met later removes itself.
#include <gtest/gtest.h>

#include "championship/championship_m.hpp"
#include "online/car_list_qxn_kvr.hpp"
#include "platform/core/core.hpp"

namespace tarmac::test {
namespace {

template <class Manager>
class ProgramLifetime : public ::testing::Test {
protected:
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 1, .logToStderr = false}};
};

using Managers = ::testing::Types<carListQXN_KVR, championshipM>;
TYPED_TEST_SUITE(ProgramLifetime, Managers);

TYPED_TEST(ProgramLifetime, TheFirstIsTheInstanceAndALaterCopyRemovesItself) {
    Scene& scene = this->engine.scene();
    auto& first = scene.create("First").template add<TypeParam>();
    Ref<SceneObject> second = scene.create("Second");
    second->template add<TypeParam>();
    this->engine.frame();
    EXPECT_EQ(TypeParam::instance.get(), &first);
    EXPECT_TRUE(first.object().survivesLoad());
    EXPECT_FALSE(second) << "the copy's object is gone";
}

TEST(ChampionshipManager, CreationSwitchesTheSkidMarksBackOn) {
    Engine engine{EngineOptions{.fixedFrameDuration = 0.02, .seed = 1, .logToStderr = false}};
    SceneObject authored("championshipManager");
    authored.add<championshipM>().b_GlobalSkidMark = false;  // as a scene may store it
    const auto* manager = engine.scene().instantiate(authored).get<championshipM>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->b_GlobalSkidMark);
}

}  // namespace
}  // namespace tarmac::test
