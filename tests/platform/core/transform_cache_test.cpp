// World poses are kept between queries: every way of moving an object, or of moving it to
// another parent, must show at once in its own pose and in those of all its descendants.
// Each check compares with the pose worked out from the local values up the parent chain,
// exactly as a transform without a cache would.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "recorder.hpp"

namespace tarmac::test {
namespace {

// Builds translation * rotation * scale from the local values, then puts the parent's matrix on
// the left, recursing until a transform has no parent. It must read local values only, or it would
// check the cache against itself.
Mat4 uncachedWorld(const Transform& t) {
    Mat4 m = glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
             glm::scale(Mat4(1), t.localScale());
    if (const Transform* p = t.parent()) m = uncachedWorld(*p) * m;
    return m;
}

// Multiplies rotations alone up the chain, so scale never enters the result.
Quat uncachedRotation(const Transform& t) {
    if (const Transform* p = t.parent()) return uncachedRotation(*p) * t.localRotation();
    return t.localRotation();
}

// The comparisons are exact, without tolerance. The helpers must therefore multiply in the same
// order as the transform itself, since another grouping of the same products may round
// differently.
void expectFresh(const Transform& t) {
    SCOPED_TRACE(t.object().name());
    const SceneObject* parentObject = t.object().parent();
    // An ASSERT leaves this function at once: the expected poses below climb through t.parent(),
    // so they mean nothing if that disagrees with the object's parent.
    ASSERT_EQ(t.parent(), parentObject ? &parentObject->transform() : nullptr);
    const Mat4 world = uncachedWorld(t);
    EXPECT_EQ(t.localToWorld(), world);
    EXPECT_EQ(t.worldToLocal(), glm::inverse(world));
    EXPECT_EQ(t.rotation(), uncachedRotation(t));
    // The expected value is the local position taken through the parent's matrix, or the local
    // position itself for a root.
    EXPECT_EQ(t.position(), t.parent() ? Vec3(uncachedWorld(*t.parent()) * Vec4(t.localPosition(), 1)) : t.localPosition());
    EXPECT_EQ(t.transformPoint({1, 2, 3}), Vec3(world * Vec4(1, 2, 3, 1)));
    EXPECT_EQ(t.inverseTransformPoint({1, 2, 3}), Vec3(glm::inverse(world) * Vec4(1, 2, 3, 1)));
}

// A chain root > middle > leaf, each turned, moved and scaled, with every cached value read.
struct Chain {
    // The declaration order matters: the engine comes first, and each child is made through the
    // reference above it. Other stands apart as a second root to move things to.
    Engine engine{quietOptions()};
    SceneObject& root = engine.scene().create("Root");
    SceneObject& middle = root.addChild("Middle");
    SceneObject& leaf = middle.addChild("Leaf");
    SceneObject& other = engine.scene().create("Other");

    Chain() {
        root.transform().setLocalPosition({1, 2, 3});
        root.transform().setLocalEulerAngles({10, 20, 30});
        middle.transform().setLocalPosition({0, 1, 4});
        middle.transform().setLocalEulerAngles({0, 45, 0});
        middle.transform().setLocalScale({2, 2, 2});
        leaf.transform().setLocalPosition({0.5f, 0, 1});
        other.transform().setLocalPosition({-5, 0, 7});
        other.transform().setLocalEulerAngles({0, -60, 0});
        readAll();
    }
    // The results are thrown away; the reads only fill the caches, so that a later move has old
    // values it could wrongly leave behind.
    void readAll() {
        for (SceneObject* o : {&root, &middle, &leaf, &other}) {
            (void)o->transform().localToWorld();
            (void)o->transform().worldToLocal();
            (void)o->transform().rotation();
        }
    }
    void expectAllFresh() {
        for (SceneObject* o : {&root, &middle, &leaf, &other}) expectFresh(o->transform());
    }
};

struct MoveCase {
    const char* name;
    // The tests apply a move twice to one chain, so it has to work from the state it left. Most
    // cases add to the current value, and those that change parents switch back on the second
    // call.
    std::function<void(Chain&)> move;
    // GoogleTest finds this by argument lookup and prints the case's name in failures.
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class TransformCache : public ::testing::TestWithParam<MoveCase> {};

TEST_P(TransformCache, AMoveShowsInTheObjectAndEveryDescendant) {
    Chain chain;
    GetParam().move(chain);
    chain.expectAllFresh();
    // Moved again after the fresh poses were read.
    GetParam().move(chain);
    // For the cases that switch parents, this second check covers the way back.
    chain.expectAllFresh();
}

TEST_P(TransformCache, AMoveAfterReadingOnlyRotationsOrOnlyPointsStillShows) {
    // Reading one kind of pose leaves the other stale; a move must reach both.
    for (const bool rotationsFirst : {true, false}) {
        // A new chain for each pass keeps the reads of the first pass out of the second.
        Chain chain;
        GetParam().move(chain);
        // Only the leaf is asked, and only for one kind of pose, before the second move is made
        // further up, at the leaf or elsewhere.
        if (rotationsFirst) (void)chain.leaf.transform().rotation();
        else (void)chain.leaf.transform().position();
        GetParam().move(chain);
        chain.expectAllFresh();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Moves, TransformCache,
    ::testing::Values(
        MoveCase{"RootLocalPosition", [](Chain& c) { c.root.transform().setLocalPosition(c.root.transform().localPosition() + Vec3(1, 0, 0)); }},
        MoveCase{"RootLocalRotation", [](Chain& c) { c.root.transform().setLocalRotation(quatFromEuler({0, 15, 0}) * c.root.transform().localRotation()); }},
        MoveCase{"RootLocalScale", [](Chain& c) { c.root.transform().setLocalScale(c.root.transform().localScale() * 1.5f); }},
        MoveCase{"RootLocalEuler", [](Chain& c) { c.root.transform().setLocalEulerAngles(c.root.transform().localEulerAngles() + Vec3(5, 0, 0)); }},
        MoveCase{"MiddlePosition", [](Chain& c) { c.middle.transform().setPosition(c.middle.transform().position() + Vec3(0, 2, 0)); }},
        MoveCase{"MiddleRotation", [](Chain& c) { c.middle.transform().setRotation(quatFromEuler({0, 0, 20}) * c.middle.transform().rotation()); }},
        MoveCase{"MiddlePositionAndRotation", [](Chain& c) { c.middle.transform().setPositionAndRotation({3, 3, 3}, quatFromEuler({0, 90, 0})); }},
        MoveCase{"MiddleRotateSelf", [](Chain& c) { c.middle.transform().rotate(Vec3(0, 10, 0), Space::Self); }},
        MoveCase{"MiddleRotateWorld", [](Chain& c) { c.middle.transform().rotate(Vec3(10, 0, 0), Space::World); }},
        MoveCase{"MiddleRotateAxisSelf", [](Chain& c) { c.middle.transform().rotate(kUp, 25, Space::Self); }},
        MoveCase{"MiddleRotateAxisWorld", [](Chain& c) { c.middle.transform().rotate(kRight, 25, Space::World); }},
        MoveCase{"MiddleTranslateSelf", [](Chain& c) { c.middle.transform().translate({0, 0, 1}, Space::Self); }},
        MoveCase{"MiddleLookAt", [](Chain& c) { c.middle.transform().lookAt(c.middle.transform().position() + Vec3(1, 0, 0)); }},
        MoveCase{"LeafLocalPosition", [](Chain& c) { c.leaf.transform().setLocalPosition(c.leaf.transform().localPosition() + Vec3(0, 0, 1)); }},
        MoveCase{"MiddleToOtherKeepingWorldPose", [](Chain& c) {
            // With true the world pose is kept, so the local values have to be worked out anew
            // under the new parent.
            c.middle.setParent(c.middle.parent() == &c.root ? &c.other : &c.root, true);
        }},
        MoveCase{"MiddleToOtherKeepingLocalValues", [](Chain& c) {
            // With false the local values stay, so the world pose changes with the parent alone,
            // without any local setter being called.
            c.middle.setParent(c.middle.parent() == &c.root ? &c.other : &c.root, false);
        }},
        MoveCase{"MiddleToTheSceneRootAndBack", [](Chain& c) {
            c.middle.setParent(c.middle.parent() ? nullptr : &c.root, false);
        }},
        MoveCase{"OtherUnderLeaf", [](Chain& c) {
            // On the first call this makes the chain root > middle > leaf > other, so the move of
            // the root below must reach three levels down. On the second, other is a root again
            // and must not follow.
            c.other.setParent(c.other.parent() ? nullptr : &c.leaf, false);
            c.root.transform().translate({0, 1, 0}, Space::World);
        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransformCacheCopies, AnInstanceUnderAParentTakesItsPlaceUnderIt) {
    Chain chain;
    SceneObject& copy = chain.engine.scene().instantiate(chain.middle, &chain.other);
    // Fills the caches of the original objects, other among them, before the copies beneath it are
    // checked.
    chain.readAll();
    expectFresh(copy.transform());
    expectFresh(copy.findChild("Leaf")->transform());
    // Moves only the copy's parent; the copied leaf, two levels below, must follow.
    chain.other.transform().translate({0, 0, 2}, Space::World);
    expectFresh(copy.findChild("Leaf")->transform());
    // The copy must have a pose of its own and not mirror the original leaf.
    EXPECT_NE(copy.findChild("Leaf")->transform().position(), chain.leaf.transform().position());
}

TEST(TransformCacheParents, AnotherParentWithTheSameHistoryStillCounts) {
    // Two parents placed and read alike: a child moved from one to the other keeping its
    // local values must take the new parent's pose.
    Engine engine(quietOptions());
    SceneObject& a = engine.scene().create("A");
    SceneObject& b = engine.scene().create("B");
    a.transform().setLocalPosition({1, 0, 0});
    b.transform().setLocalPosition({0, 0, 5});
    b.transform().setLocalEulerAngles({0, 90, 0});
    SceneObject& child = a.addChild("Child");
    child.transform().setLocalPosition({0, 1, 0});
    (void)child.transform().localToWorld();
    (void)child.transform().rotation();
    (void)b.transform().localToWorld();
    (void)b.transform().rotation();
    // Under A the child stands at (1, 1, 0). Under B the yaw leaves its upward offset as it is, so
    // it must come out at (0, 1, 5), up to rounding.
    child.setParent(&b, false);
    expectFresh(child.transform());
    child.setParent(&a, false);
    expectFresh(child.transform());
}

TEST(TransformCacheCopies, AChildAddedUnderAMovedParentStartsFromItsPose) {
    Chain chain;
    // The leaf's pose was read when the chain was built, so a child added now must not start from
    // that older one.
    chain.leaf.transform().translate({1, 0, 0}, Space::World);
    SceneObject& added = chain.leaf.addChild("Added");
    expectFresh(added.transform());
    // This object starts without a parent, so its first pose is its local one; hanging it under
    // the leaf must replace that.
    auto built = std::make_unique<SceneObject>("Built");
    built->transform().setLocalPosition({0, 0, 2});
    (void)built->transform().position();  // read while it stands alone
    // Ownership passes to the leaf and leaves built null, so the object is reached through the
    // returned reference from here on.
    SceneObject& hung = chain.leaf.addChild(std::move(built));
    expectFresh(hung.transform());
}

}  // namespace
}  // namespace tarmac::test
