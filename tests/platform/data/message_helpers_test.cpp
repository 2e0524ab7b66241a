// The helpers that data readers share for their messages: numbers written as precisely as
// the message needs, and unknown keys named with the nearest known one.
#include <gtest/gtest.h>

#include <array>

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/number_text.hpp"

namespace tarmac {
namespace {

TEST(NumberText, AValueReadsAsItWasWritten) {
    const std::pair<float, const char*> cases[] = {{1.4f, "1.4"},     {8.0f, "8"},       {0.1f, "0.1"}, {-30.0f, "-30"},
                                                   {6.01f, "6.01"},   {1e38f, "1e+38"},  {0.0f, "0"},   {2000.0f, "2000"}};
    for (auto [value, text] : cases) EXPECT_EQ(numberText(value), text) << text;
}

TEST(NumberText, AWorkedOutValueIsRoundedButNeverAcrossItsBound) {
    struct Case {
        double value, bound;
        const char* text;
    };
    const Case cases[] = {
        {1.4327, 2, "1.4"},     // two digits are enough
        {1.996, 2, "1.996"},    // "2" would not be below 2
        {2.0004, 2, "2.0004"},  // nor "2" above it
        {0.998, 1.25, "1"},     // rounding is fine while it stays on its side
        {2400, 2000, "2400"},   // no exponent for large values
        {2000.4, 2000, "2000.4"},
        {0.0512, 0.1, "0.051"},
        {0, 0.1, "0"},
        {-0.0001, 0, "-0.0001"},
    };
    for (const auto& c : cases) EXPECT_EQ(numberTextAgainst(c.value, c.bound), c.text) << c.value << " against " << c.bound;
}

TEST(KnownKeys, EachUnknownKeyIsOneLineWithTheNearestKnownKeyOrAllOfThem) {
    Log log{16, false};
    Diagnostics diag(log, "case.json");
    constexpr std::array<std::string_view, 3> known = {"width", "bank", "at"};
    const auto object = nlohmann::json::parse(R"({"at": 1, "widht": 2, "colour": 3})");
    EXPECT_EQ(reportUnknownKeys(object, known, "/points/2", diag), 2);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, R"(case.json: /points/2/colour: unknown key "colour" (expected width, bank, at))");
    EXPECT_EQ(log.lines()[1].text, R"(case.json: /points/2/widht: unknown key "widht" (did you mean "width"?))");
    EXPECT_EQ(diag.errorCount(), 2);
    // Not an object: nothing to check here (the reader reports the wrong type itself).
    EXPECT_EQ(reportUnknownKeys(nlohmann::json::array({1}), known, "/points/2", diag), 0);
    EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace tarmac
