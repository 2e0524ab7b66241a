// Broken track documents: each gives exactly one error line, naming the file, the place as a
// JSON pointer and what was expected, and no track.
#include <gtest/gtest.h>

#include <functional>

#include "platform/data/json_file.hpp"
#include "track_fixture.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;
using test::errorLines;
using test::oval;

// The oval with one change, as the text of a file.
std::string changed(const std::function<void(json&)>& change) {
    json d = oval();
    change(d);
    // Written back to text so that these cases take the same way through the parser as a file
    // does.
    return d.dump();
}

// The oval with `key` given as raw text (which may be no valid JSON value at all).
std::string withRaw(const std::string& key, const std::string& raw) {
    // Splices text instead of setting a value, because a json value could not hold something like
    // 1e400.
    json d = oval();
    // Removed first so that the key does not stand in the document twice. Erasing a key the oval
    // lacks, such as "scenery", does nothing.
    d.erase(key);
    std::string text = d.dump();
    // Takes off the closing brace so that one more member can follow. For "laps" and 1e400 the
    // text then ends in ,"laps":1e400} and the comma is right because other members of the oval
    // always come before it.
    text.pop_back();
    return text + ",\"" + key + "\":" + raw + "}";
}

// Corners in order round the square, so the route is four times the side. Besides the zeros, the
// side appears as x of points 1 and 2 and as z of points 2 and 3.
json square(int side) { return {{0, 0, 0}, {side, 0, 0}, {side, 0, side}, {0, 0, side}}; }

// Twelve points round a circle of radius 10, the first pushed out to `tip`: one sharp bend.
json tipped(double tip) {
    json points = json::array();
    for (int k = 0; k < 12; ++k) {
        // Steps of 30 degrees. Point 0 lies at angle 0, on the x axis, so the tip moves straight
        // out along x.
        const double a = 2 * 3.14159265358979 * k / 12, r = k == 0 ? tip : 10;
        // Rounded to hundredths, so the document holds short numbers: point 1 becomes (8.66, 0,
        // 5).
        points.push_back({std::round(r * std::cos(a) * 100) / 100, 0, std::round(r * std::sin(a) * 100) / 100});
    }
    return points;
}

struct Broken {
    const char* what;
    // Kept as text and not as a json value, so that a case can also be something the parser
    // refuses, such as a doubled comma.
    std::string text;
    std::string line;  // the one error line expected
};

// The lines are compared whole, so rewording a message, changing a limit or adding a key to a list
// of expected names means changing the table too. Exactly one line per case also means that a
// fault must not set off follow-up errors: two points in one place, for instance, give only the
// distance message.
TEST(TrackLoadErrors, EachBrokenDocumentGivesOneExactLine) {
    // Only the number of points is wrong here. At radius 80 a step of 0.0125 rad is 1 m, well over
    // the least distance between neighbours, and 500 steps make 6.25 rad, just short of a full
    // turn of 6.283. The loop therefore closes with a gap of about 2.7 m, and the route of about
    // 503 m stays far below the longest allowed.
    const std::string many = [] {
        json points = json::array();
        for (int i = 0; i < 501; ++i) points.push_back({std::cos(i * 0.0125f) * 80, 0, std::sin(i * 0.0125f) * 80});
        json d = oval();
        d["points"] = points;
        return d.dump();
    }();
    // Some values sit where a conversion could go wrong. 3000000000 does not fit a signed 32-bit
    // integer and must be reported as written, not wrapped. 1e38 still fits a float and 1e39 does
    // not, yet both must end in the same range message. The oval has 16 points, so a stretch may
    // name 0 to 15. The square of side 600 keeps its coordinates within 1000, so that its length
    // of 2400 m is the only fault. A point that lies on its predecessor is reported at the later
    // of the two, and round the loop that makes point 0 the one after point 15.
    const Broken cases[] = {
        // The file as a whole.
        {"syntax error", R"({"name": "Oval",, })",
         "case.json: line 1, column 17: syntax error while parsing object key - unexpected ','; expected string literal"},
        {"a number too large for a double", withRaw("laps", "1e400"), "case.json: the number 1e400 is too large to read"},
        {"nested deeper than any file needs", withRaw("points", std::string(100000, '[') + std::string(100000, ']')),
         "case.json: nested more than 512 levels deep"},
        {"not an object", "[1, 2]", R"(case.json: expected a track {"name": ..., "points": [...]}, got [1,2])"},
        {"unknown key", withRaw("lpas", "3"), R"(case.json: /lpas: unknown key "lpas" (did you mean "laps"?))"},
        {"unknown key far from any", withRaw("colour", "1"),
         R"(case.json: /colour: unknown key "colour" (expected name, laps, defaultWidth, checkpoints, gridSlots, )"
         R"(startOffset, points, stretches, scenery, look))"},
        {"no name", changed([](json& d) { d.erase("name"); }), R"(case.json: needs a "name" (the track scene's name))"},
        {"name not a text", withRaw("name", "3"), "case.json: /name: expected a non-empty text (the track scene's name), got 3"},
        {"laps zero", withRaw("laps", "0"), "case.json: /laps: expected a whole number from 1 to 99, got 0"},
        {"laps fractional", withRaw("laps", "2.5"), "case.json: /laps: expected a whole number from 1 to 99, got 2.5"},
        {"laps beyond 32 bits", withRaw("laps", "3000000000"),
         "case.json: /laps: expected a whole number from 1 to 99, got 3000000000"},
        {"grid too large", withRaw("gridSlots", "21"), "case.json: /gridSlots: expected a whole number from 2 to 20, got 21"},
        {"start offset not a number", withRaw("startOffset", "\"far\""),
         R"(case.json: /startOffset: expected a number, got "far")"},
        // Points.
        {"points missing", changed([](json& d) { d.erase("points"); }),
         R"(case.json: needs "points": a list of control points, each [x, y, z], [x, y, z, width] or )"
         R"({"at": [x, y, z], "width": w, "bank": b})"},
        {"points an object", withRaw("points", R"({"at": [0, 0, 0]})"),
         R"(case.json: /points: expected a list of control points, each [x, y, z], [x, y, z, width] or )"
         R"({"at": [x, y, z], "width": w, "bank": b}, got {"at":[0,0,0]})"},
        {"too few points", changed([](json& d) { d["points"] = {{0, 0, 0}, {12, 0, 0}, {12, 0, 12}}; }),
         "case.json: /points: a closed track needs at least 4 control points, got 3"},
        {"too many points", many, "case.json: /points: a track has at most 500 control points, got 501"},
        {"bad point", changed([](json& d) { d["points"][3] = "north"; }),
         R"(case.json: /points/3: expected [x, y, z], [x, y, z, width] or {"at": [x, y, z], "width": w, "bank": b}, )"
         R"(got "north")"},
        {"a coordinate not a number", changed([](json& d) { d["points"][3][1] = "up"; }),
         R"(case.json: /points/3/1: expected a number from -1000 to 1000, got "up")"},
        {"a coordinate near the float limit", changed([](json& d) { d["points"][2][0] = 1e38; }),
         "case.json: /points/2/0: expected a number from -1000 to 1000, got 1e+38"},
        {"a coordinate beyond a float", changed([](json& d) { d["points"][2] = {{"at", {0, 1e39, 0}}}; }),
         "case.json: /points/2/at/1: expected a number from -1000 to 1000, got 1e+39"},
        {"point without at", changed([](json& d) { d["points"][3] = {{"width", 2}}; }),
         R"(case.json: /points/3: needs "at": [x, y, z])"},
        {"at too short", changed([](json& d) { d["points"][3] = {{"at", {1, 2}}}; }),
         "case.json: /points/3/at: expected [x, y, z], got [1,2]"},
        {"unknown key in a point", changed([](json& d) { d["points"][1] = {{"at", d["points"][1]}, {"widht", 2}}; }),
         R"(case.json: /points/1/widht: unknown key "widht" (did you mean "width"?))"},
        {"width too small", changed([](json& d) { d["points"][5] = {{"at", d["points"][5]}, {"width", 0.5}}; }),
         "case.json: /points/5/width: expected a number from 1 to 6, got 0.5"},
        {"width as the fourth number", changed([](json& d) { d["points"][0] = {d["points"][0][0], 0, d["points"][0][2], 8}; }),
         "case.json: /points/0/3: expected a number from 1 to 6, got 8"},
        {"width just over", changed([](json& d) { d["points"][5] = {{"at", d["points"][5]}, {"width", 6.01}}; }),
         "case.json: /points/5/width: expected a number from 1 to 6, got 6.01"},
        {"default width too small", withRaw("defaultWidth", "0.5"),
         "case.json: /defaultWidth: expected a number from 1 to 6, got 0.5"},
        {"bank too steep", changed([](json& d) { d["points"][2] = {{"at", d["points"][2]}, {"bank", -31}}; }),
         "case.json: /points/2/bank: expected a number from -30 to 30, got -31"},
        {"two points in one place", changed([](json& d) { d["points"][4] = d["points"][3]; }),
         "case.json: /points/4: lies 0 m from point 3; neighbouring control points must be at least 0.1 m apart"},
        {"two points too close", changed([](json& d) { d["points"][4] = {5, 0, -0.05}; d["points"][3] = {5, 0, 0}; }),
         "case.json: /points/4: lies 0.05 m from point 3; neighbouring control points must be at least 0.1 m apart"},
        {"the last point on the first", changed([](json& d) { d["points"][15] = d["points"][0]; }),
         "case.json: /points/0: lies 0 m from point 15; neighbouring control points must be at least 0.1 m apart"},
        {"a route too long", changed([](json& d) { d["points"] = square(600); }),
         "case.json: /points: the route through the control points is 2400 m long; a track may be at most 2000 m"},
        // The shape.
        {"self-crossing",
         changed([](json& d) {
             // The stretch of road after point 0 and the one after point 4 cross at x 6.25, z
             // 6.25, all at height 0. That is why the line names point 0 as the place and point 4
             // as the other road.
             d["points"] = {{0, 0, 0},      {12.5, 0, 12.5}, {25, 0, 12.5},    {25, 0, 0},
                            {12.5, 0, 0},   {0, 0, 12.5},    {-12.5, 0, 12.5}, {-12.5, 0, 0}};
         }),
         "case.json: /points/0: the road crosses itself near point 4"},
        {"bend too tight",
         changed([](json& d) {
             // The tip goes to (13.4, 0, 0) while its neighbours stay at (8.66, 0, 5) and (8.66,
             // 0, -5), which leaves a single sharp bend, at point 0.
             d["points"] = tipped(13.4);
             // Needed for the error: half of 3 is 1.5, just above the bend's 1.4 m. With the
             // oval's own width of 1.75 the half would be 0.875 and the bend would pass.
             d["defaultWidth"] = 3;
         }),
         "case.json: /points/0: bend radius 1.4 m is too tight for a road 3 m wide (the radius must be at least half "
         "the width)"},
        // Stretches.
        {"stretches a number", withRaw("stretches", "3"),
         R"(case.json: /stretches: expected a list of stretches [{"from": point, "to": point, ...}, ...], got 3)"},
        {"stretches an object", withRaw("stretches", R"({"from": 0, "to": 3})"),
         R"(case.json: /stretches: expected a list of stretches [{"from": point, "to": point, ...}, ...], )"
         R"(got {"from":0,"to":3})"},
        {"stretch not an object", withRaw("stretches", "[3]"),
         R"(case.json: /stretches/0: expected a stretch {"from": point, "to": point, "surface": ..., "left": ..., )"
         R"("right": ...}, got 3)"},
        {"stretch without to", withRaw("stretches", R"([{"from": 2}])"),
         R"(case.json: /stretches/0: needs "from" and "to" control point numbers)"},
        {"stretch past the end", withRaw("stretches", R"([{"from": 0, "to": 40}])"),
         "case.json: /stretches/0/to: expected a whole number from 0 to 15, got 40"},
        {"unknown surface", withRaw("stretches", R"([{"from": 0, "to": 3, "surface": "Lava"}])"),
         R"(case.json: /stretches/0/surface: unknown surface "Lava" (expected Asphalt, Grass, Sand, Dirt))"},
        {"misspelt surface", withRaw("stretches", R"([{"from": 0, "to": 3, "surface": "Snad"}])"),
         R"(case.json: /stretches/0/surface: unknown surface "Snad" (did you mean "Sand"?))"},
        {"surface not a text", withRaw("stretches", R"([{"from": 0, "to": 3, "surface": 2}])"),
         "case.json: /stretches/0/surface: expected a surface (Asphalt, Grass, Sand, Dirt), got 2"},
        {"misspelt side", withRaw("stretches", R"([{"from": 0, "to": 3, "left": "opne"}])"),
         R"(case.json: /stretches/0/left: unknown side "opne" (did you mean "open"?))"},
        {"raised not a boolean", withRaw("stretches", R"([{"from": 0, "to": 3, "raised": 1}])"),
         "case.json: /stretches/0/raised: expected true or false, got 1"},
        {"misspelt drop", withRaw("stretches", R"([{"from": 0, "to": 3, "right": "dorp"}])"),
         R"(case.json: /stretches/0/right: unknown side "dorp" (did you mean "drop"?))"},
        {"unknown key in a stretch", withRaw("stretches", R"([{"from": 0, "to": 3, "rigth": "open"}])"),
         R"(case.json: /stretches/0/rigth: unknown key "rigth" (did you mean "right"?))"},
        // Scenery and look.
        {"gantry not a boolean", withRaw("scenery", R"({"gantry": "yes"})"),
         R"(case.json: /scenery/gantry: expected true or false, got "yes")"},
        {"scenery a list", withRaw("scenery", "[1]"),
         R"(case.json: /scenery: expected scenery {"trees": n, "stands": n, "gantry": true, "seed": n, "lamps": n}, got [1])"},
        {"too many trees", withRaw("scenery", R"({"trees": 5000})"),
         "case.json: /scenery/trees: expected a whole number from 0 to 2000, got 5000"},
        {"negative seed", withRaw("scenery", R"({"seed": -1})"),
         "case.json: /scenery/seed: expected a whole number from 0 to 1073741824, got -1"},
        {"too many lamps", withRaw("scenery", R"({"lamps": 501})"),
         "case.json: /scenery/lamps: expected a whole number from 0 to 500, got 501"},
        {"misspelt scenery key", withRaw("scenery", R"({"tress": 4})"),
         R"(case.json: /scenery/tress: unknown key "tress" (did you mean "trees"?))"},
        {"bad colour", withRaw("look", R"({"skyTop": "#12345"})"),
         R"(case.json: /look/skyTop: expected a colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a], got "#12345")"},
        {"no sun direction", withRaw("look", R"({"sunDirection": [0, 0, 0]})"),
         "case.json: /look/sunDirection: expected a direction [x, y, z] of length 0.001 to 1000, got [0,0,0]"},
        {"fog not a number", withRaw("look", R"({"fogEnd": "far"})"), R"(case.json: /look/fogEnd: expected a number, got "far")"},
        {"look key in another case", withRaw("look", R"({"fogend": 80})"),
         R"(case.json: /look/fogend: unknown key "fogend" (did you mean "fogEnd"?))"},
    };
    for (const auto& c : cases) {
        // Adds the case's name to any failure below, as all cases share the same checks.
        SCOPED_TRACE(c.what);
        // A new log for each case, since the lines in it are counted.
        Log log{256, false};
        std::optional<TrackDescription> track;
        // A document can fail at either step. When parseJson returns nothing it has logged the
        // line itself, readTrack is skipped and the track stays empty; otherwise readTrack logs
        // the line. Both get the same file name, so the lines start alike whichever step refused
        // the text.
        if (auto document = parseJson(c.text, "case.json", log)) track = readTrack(*document, "case.json", log);
        EXPECT_FALSE(track);
        const auto errors = errorLines(log);
        // Guards the read of the first error below. A failure here ends the whole test, so later
        // cases do not run; the message shows the first and the last line, which tells a missing
        // error from a surplus one.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors[0] + " / " + errors.back());
        EXPECT_EQ(errors[0], c.line);
    }
}

TEST(TrackLoadErrors, ASquareFortyKilometresOnASideNamesEachCoordinateOutOfBounds) {
    json d = oval();
    // Far beyond the coordinate limit, and the route would be 160 km long as well.
    d["points"] = square(40000);
    Log log{64, false};
    EXPECT_FALSE(readTrack(d, "huge.json", log));
    // One line per coordinate, in the order of the points: the last number of the pointer is 0 for
    // x and 2 for z. The zeros are within range and go unmentioned, and no line about the route's
    // length follows, so the length is not complained about once coordinates are refused.
    const std::vector<std::string> expected = {
        "huge.json: /points/1/0: expected a number from -1000 to 1000, got 40000",
        "huge.json: /points/2/0: expected a number from -1000 to 1000, got 40000",
        "huge.json: /points/2/2: expected a number from -1000 to 1000, got 40000",
        "huge.json: /points/3/2: expected a number from -1000 to 1000, got 40000",
    };
    EXPECT_EQ(errorLines(log), expected);
}

TEST(TrackLoadErrors, EveryBadValueOfOneFileIsReported) {
    // The three faults lie in different parts of the document: a text for a number at the top
    // level, a number for a boolean inside scenery, and a text in place of a point. Reading must
    // therefore go on after an error in each of them.
    json d = oval();
    d["laps"] = "three";
    d["scenery"] = {{"gantry", 1}};
    d["points"][2] = "here";
    Log log{64, false};
    EXPECT_FALSE(readTrack(d, "oval.json", log));
    // Only the number of lines is checked; their wording is covered by the table above. Three also
    // means that the unreadable point causes no second complaint about the points as a whole.
    EXPECT_EQ(errorLines(log).size(), 3u);
}

}  // namespace
}  // namespace tarmac::track
