// The quality level a fresh game starts on: measured from the top level down, stored once.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render/default_quality.hpp"
#include "platform/render/display.hpp"
#include "support/world.hpp"

namespace tarmac::render {
namespace {

// Answers with a cost per level (none: cannot measure) and notes the levels asked for.
struct FakeProbe {
    // Indexed by quality level with no bounds check, so there must be an entry for every level the
    // chooser may ask for.
    std::vector<std::optional<double>> costs;  // Low, Medium, High
    std::vector<int> asked;
    // The returned callable captures this, so the fake must stay alive and in place while it is in
    // use. Each call records its level before answering, which lets the tests check the order of
    // measuring as well as the result.
    FrameCostProbe probe() {
        return [this](int level) {
            asked.push_back(level);
            return costs[static_cast<std::size_t>(level)];
        };
    }
};

TEST(DefaultQuality, TheHighestLevelWithinBudgetIsChosenMeasuringOnlyWhatItMust) {
    struct Case {
        const char* what;
        std::vector<std::optional<double>> costs;
        std::optional<int> chosen;
        std::vector<int> asked;
    };
    const double budget = 0.006;
    // With a budget of 0.006, costs of {0.002, 0.004, 0.009} are tried from level 2 down: 0.009 is
    // over, 0.004 fits, so level 1 is chosen and level 0 is not asked for. A level that cannot be
    // measured ends the search after the first question.
    const std::vector<Case> cases{
        {"a fast machine holds High", {0.001, 0.002, 0.005}, 2, {2}},
        {"exactly the budget still fits", {0.001, 0.002, 0.006}, 2, {2}},
        {"multisampling too dear: Medium", {0.002, 0.004, 0.009}, 1, {2, 1}},
        {"only Low fits", {0.005, 0.007, 0.014}, 0, {2, 1, 0}},
        {"nothing fits: the lowest", {0.02, 0.03, 0.06}, 0, {2, 1, 0}},
        {"cannot measure", {std::nullopt, std::nullopt, std::nullopt}, std::nullopt, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeProbe fake{c.costs, {}};
        EXPECT_EQ(chooseQualityLevel(fake.probe(), budget), c.chosen);
        EXPECT_EQ(fake.asked, c.asked);
    }
}

class StoredQuality : public ::testing::Test, public test::World {
protected:
    StoredQuality() : World({.store = test::StoreIn::Memory, .physics = false, .audio = false, .ui = false}) {}
};

TEST_F(StoredQuality, AFreshStoreGetsTheMeasuredLevelAndAStoredOneIsKeptUnmeasured) {
    const double budget = kWarmUpBudgetSeconds;
    // Only the cost of level 0, at 0.9 of the budget, fits, so the measured answer is 0. An absent
    // key also reads as 0.
    FakeProbe slow{{0.9 * budget, 1.5 * budget, 3 * budget}, {}};
    EXPECT_EQ(storedOrMeasuredQualityLevel(store(), slow.probe()), 0);
    EXPECT_EQ(store().getInt(kQualityLevelKey), 0);

    // The player's own choice (or the first measurement) stands: no second warm-up.
    store().setInt(kQualityLevelKey, 1);
    // Measuring with this probe would give level 2, so the 1 below can only come from the store.
    FakeProbe fast{{0.001, 0.001, 0.001}, {}};
    EXPECT_EQ(storedOrMeasuredQualityLevel(store(), fast.probe()), 1);
    EXPECT_TRUE(fast.asked.empty());

    // A stored number beyond the highest level comes back as the highest, 2.
    store().setInt(kQualityLevelKey, 9);
    EXPECT_EQ(storedOrMeasuredQualityLevel(store(), fast.probe()), 2);

    // Nothing measured, nothing stored.
    store().deleteKey(kQualityLevelKey);
    FakeProbe blind{{std::nullopt, std::nullopt, std::nullopt}, {}};
    EXPECT_EQ(storedOrMeasuredQualityLevel(store(), blind.probe()), std::nullopt);
    EXPECT_FALSE(store().hasKey(kQualityLevelKey));
}

TEST_F(StoredQuality, TheCommandLineLevelIsUsedForTheRunAndNotStored) {
    auto& display = engine.provide<Display>(std::make_unique<NullDisplay>());
    store().setInt(kQualityLevelKey, 2);
    // The explicit level 0 wins over the stored 2 for this call; the call without a level then
    // goes back to the stored one.
    applyStartQualityLevel(engine, 0);
    EXPECT_EQ(display.qualityLevel(), 0);
    EXPECT_EQ(store().getInt(kQualityLevelKey), 2);
    applyStartQualityLevel(engine);
    EXPECT_EQ(display.qualityLevel(), 2);
}

}  // namespace
}  // namespace tarmac::render
