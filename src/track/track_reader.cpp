/*
 * Turns a parsed JSON track document into a TrackDescription, or into error lines and no track.
 * The reader fills a description that starts at its defaults, overwriting a field only when its
 * key is present and sound, and goes on after an error so that one run reports as many problems as
 * it can. The helpers share one Diagnostics, whose error count decides whether a point, a stretch
 * and finally the whole track is accepted. Points are read before stretches, because stretches
 * refer to them by number, and the shape check comes last, on error-free values only.
 */
#include "track/track_reader.hpp"

#include <array>
#include <cmath>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/data/closest_name.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/json_values.hpp"
#include "platform/data/known_keys.hpp"
#include "platform/data/number_text.hpp"
#include "track/track_checks.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;
using Names = std::span<const std::string_view>;

// These lists must stay in step with the member() calls below: a key that is read but not listed
// here would be reported as unknown, and a listed key that is not read would be silently ignored.
constexpr std::array<std::string_view, 10> kTrackKeys = {"name",      "laps",        "defaultWidth", "checkpoints",
                                                         "gridSlots", "startOffset", "points",       "stretches",
                                                         "scenery",   "look"};
constexpr std::array<std::string_view, 3> kPointKeys = {"at", "width", "bank"};
constexpr std::array<std::string_view, 6> kStretchKeys = {"from", "to", "surface", "left", "right", "raised"};
constexpr std::array<std::string_view, 5> kSceneryKeys = {"trees", "stands", "gantry", "seed", "lamps"};
constexpr std::array<std::string_view, 8> kLookKeys = {"skyTop",  "skyHorizon", "ground",   "sun",
                                                       "ambient", "sunDirection", "fogStart", "fogEnd"};
// The matched text goes into Stretch::surface as it is written here, and the comparison is exact,
// so "asphalt" is not accepted for "Asphalt".
constexpr std::array<std::string_view, 4> kSurfaces = {"Asphalt", "Grass", "Sand", "Dirt"};
// A name added here also needs its own branch in readStretch, since whatever that chain does not
// recognise becomes Side::Wall.
constexpr std::array<std::string_view, 4> kSides = {"wall", "open", "drop", "cliff"};

// These bound the work of building the scene as well as the input: the scenery makes up to 20
// attempts for each tree, so 2000 trees mean at most 40000 random places to test.
constexpr int kMaxLaps = 99, kMaxCheckpoints = 200, kMaxGridSlots = 20, kMaxTrees = 2000, kMaxStands = 50,
              kMaxLamps = 500;
// 1073741824, which fits a 32-bit int, so a seed can pass through integer() before it becomes
// unsigned.
constexpr int kMaxSeed = 1 << 30;

constexpr std::string_view kPointForms = R"([x, y, z], [x, y, z, width] or {"at": [x, y, z], "width": w, "bank": b})";

// Null means the key is absent. A key written with the JSON value null still gives a pointer, so
// it goes on to its type check instead of counting as left out. The pointer leads into the
// document and is good only while that lives unchanged.
const json* member(const json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string range(float lo, float hi) { return numberText(lo) + " to " + numberText(hi); }

class Reader {
public:
    // Keeps a reference, so the diagnostics must outlive the reader.
    explicit Reader(Diagnostics& diagnostics) : diag_(diagnostics) {}

    std::optional<TrackDescription> read(const json& doc) {
        // The one problem that ends reading at once: without an object there are no keys to look
        // up.
        if (!doc.is_object()) {
            diag_.error({}, {}, R"(expected a track {"name": ..., "points": [...]}, got )" + describeJson(doc));
            return std::nullopt;
        }
        reportUnknownKeys(doc, kTrackKeys, "", diag_);
        TrackDescription t;
        readName(doc, t);
        if (auto* v = member(doc, "laps")) integer(*v, "/laps", t.laps, 1, kMaxLaps);
        if (auto* v = member(doc, "checkpoints")) integer(*v, "/checkpoints", t.checkpoints, 2, kMaxCheckpoints);
        if (auto* v = member(doc, "gridSlots")) integer(*v, "/gridSlots", t.gridSlots, 2, kMaxGridSlots);
        // Any number will do, even a negative one or one beyond a lap, since buildTrackScene wraps
        // it into the lap: on a 100 m line, -10 becomes 90.
        if (auto* v = member(doc, "startOffset")) number(*v, "/startOffset", t.startOffset);
        readPoints(doc, t);
        readStretches(doc, t);
        if (auto* v = member(doc, "scenery")) readScenery(*v, t.scenery);
        if (auto* v = member(doc, "look")) readLook(*v, t.look);
        // The shape is only worth checking once every value is sound.
        if (diag_.errorCount() == 0) checkTrackShape(t, diag_);
        // Counted again because checkTrackShape may have added errors of its own. A half-read
        // description never leaves here.
        if (diag_.errorCount() > 0) return std::nullopt;
        return t;
    }

private:
    void fail(const std::string& place, const std::string& message) { diag_.error(place, {}, message); }

    // Always returns false, so that a caller can report a wrong value and fail in one return
    // statement.
    bool expected(const std::string& place, const std::string& what, const json& got) {
        fail(place, "expected " + what + ", got " + describeJson(got));
        return false;
    }

    bool number(const json& v, const std::string& place, float& out) {
        const auto f = floatValue(v);
        if (!f) return expected(place, "a number", v);
        out = *f;
        return true;
    }

    // Both ends are allowed. On failure `out` is left alone, so the caller's default survives and
    // later checks still have a usable value.
    bool numberIn(const json& v, const std::string& place, float& out, float lo, float hi) {
        const auto f = floatValue(v);
        if (!f || *f < lo || *f > hi) return expected(place, "a number from " + range(lo, hi), v);
        out = *f;
        return true;
    }

    // The range is tested before the cast, so the narrowing to int cannot lose anything. With laps
    // from 1 to 99, 99 is taken, while 100 and 2.5 are reported.
    bool integer(const json& v, const std::string& place, int& out, int lo, int hi) {
        const auto n = integralNumber(v);
        if (!n || *n < lo || *n > hi)
            return expected(place, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi), v);
        out = static_cast<int>(*n);
        return true;
    }

    bool boolean(const json& v, const std::string& place, bool& out) {
        if (!v.is_boolean()) return expected(place, "true or false", v);
        out = v.get<bool>();
        return true;
    }

    bool colour(const json& v, const std::string& place, Color& out) {
        const auto c = colourValue(v);
        if (!c) return expected(place, R"(a colour "#RRGGBB", "#RRGGBBAA" or [r, g, b, a])", v);
        out = *c;
        return true;
    }

    // A name from `names`; `what` says what kind of name it is.
    bool oneOf(const json& v, const std::string& place, Names names, const std::string& what, std::string& out) {
        if (!v.is_string()) return expected(place, "a " + what + " (" + joinNames(names) + ")", v);
        const auto& text = v.get_ref<const std::string&>();
        for (std::string_view n : names)
            if (n == text) {
                out = text;
                return true;
            }
        // A close match is offered by itself; the full list of names appears only when nothing is
        // near enough to suggest.
        std::string hint = didYouMean(text, names);
        if (hint.empty()) hint = " (expected " + joinNames(names) + ")";
        fail(place, "unknown " + what + " \"" + text + "\"" + hint);
        return false;
    }

    // Keys of an object, or false (reported) when it is not one.
    bool objectWith(const json& v, const std::string& place, Names keys, const std::string& form) {
        if (!v.is_object()) return expected(place, form, v);
        // Unknown keys do not make this return false: the object's known keys are still worth
        // reading, and their errors worth reporting.
        reportUnknownKeys(v, keys, place, diag_);
        return true;
    }

    // The name must not be empty because it is the prefix of the built meshes' asset names, as in
    // "name/Kerbs".
    void readName(const json& doc, TrackDescription& t) {
        const json* name = member(doc, "name");
        if (!name) fail({}, "needs a \"name\" (the track scene's name)");
        else if (!name->is_string() || name->get_ref<const std::string&>().empty())
            expected("/name", "a non-empty text (the track scene's name)", *name);
        else t.name = name->get<std::string>();
    }

    void readPoints(const json& doc, TrackDescription& t) {
        // Read before the list, since each point starts from it. Without the key, or with a bad
        // one, the width a ControlPoint has by default is used.
        float defaultWidth = ControlPoint{}.width;
        if (auto* v = member(doc, "defaultWidth")) numberIn(*v, "/defaultWidth", defaultWidth, kMinWidth, kMaxWidth);
        const json* list = member(doc, "points");
        if (!list) {
            fail({}, "needs \"points\": a list of control points, each " + std::string(kPointForms));
            return;
        }
        if (!list->is_array()) {
            expected("/points", "a list of control points, each " + std::string(kPointForms), *list);
            return;
        }
        // Checked before any point is read, so that a huge list costs one error line and not one
        // for each bad entry.
        if (list->size() > static_cast<std::size_t>(kMaxPoints)) {
            fail("/points", "a track has at most " + std::to_string(kMaxPoints) + " control points, got " +
                                std::to_string(list->size()));
            return;
        }
        bool allRead = true;
        for (std::size_t i = 0; i < list->size(); ++i) {
            ControlPoint cp;
            cp.width = defaultWidth;
            if (readPoint((*list)[i], pointerTo("/points", i), cp)) t.points.push_back(cp);
            else allRead = false;
        }
        // With a point left out, the count would be too low and the neighbours wrong, so the
        // checks below would report problems the file does not have.
        if (!allRead) return;
        if (t.points.size() < static_cast<std::size_t>(kMinPoints)) {
            fail("/points", "a closed track needs at least " + std::to_string(kMinPoints) + " control points, got " +
                                std::to_string(t.points.size()));
            return;
        }
        checkSpacing(t.points);
    }

    // Fills `cp` from either form. Whatever the point does not give keeps the value it came with:
    // the default width set by readPoints, and the bank, which the array form cannot express. An
    // array of another length falls through to the error that lists the forms.
    bool readPoint(const json& p, const std::string& place, ControlPoint& cp) {
        if (p.is_array() && (p.size() == 3 || p.size() == 4)) {
            bool ok = position(p, place, cp.position);
            // numberIn stands before `&& ok` so that the width is checked even when the position
            // has already failed; the other way round, the short circuit would hide its error.
            if (p.size() == 4) ok = numberIn(p[3], pointerTo(place, 3), cp.width, kMinWidth, kMaxWidth) && ok;
            return ok;
        }
        if (!p.is_object()) return expected(place, std::string(kPointForms), p);
        // The calls below report for themselves and their results are dropped, so comparing the
        // error count before and after tells whether this point is sound.
        const int before = diag_.errorCount();
        reportUnknownKeys(p, kPointKeys, place, diag_);
        if (const json* at = member(p, "at")) {
            const std::string atPlace = pointerTo(place, "at");
            // The size is tested first because position() indexes three elements without checking
            // that they exist.
            if (at->is_array() && at->size() == 3) position(*at, atPlace, cp.position);
            else expected(atPlace, "[x, y, z]", *at);
        } else {
            fail(place, "needs \"at\": [x, y, z]");
        }
        if (auto* v = member(p, "width")) numberIn(*v, pointerTo(place, "width"), cp.width, kMinWidth, kMaxWidth);
        if (auto* v = member(p, "bank")) numberIn(*v, pointerTo(place, "bank"), cp.bank, -kMaxBank, kMaxBank);
        return diag_.errorCount() == before;
    }

    // The first three numbers of `v` (an array of at least three), each within the bounds.
    bool position(const json& v, const std::string& place, Vec3& out) {
        bool ok = true;
        for (std::size_t k = 0; k < 3; ++k) {
            float c = 0;
            // As with the width, the call comes first so that all three coordinates are checked. A
            // bad one is stored as 0, but the false result keeps the point out of the list.
            ok = numberIn(v[k], pointerTo(place, k), c, -kMaxCoordinate, kMaxCoordinate) && ok;
            out[static_cast<int>(k)] = c;
        }
        return ok;
    }

    // Neighbours apart (the spline's frames need a direction between them) and a route of
    // bounded length (the builder's work grows with it).
    void checkSpacing(const std::vector<ControlPoint>& points) {
        double route = 0;
        const std::size_t n = points.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The track is closed, so the last point is also measured against the first: with 4
            // points, i = 3 gives next = 0, and a gap too small there is reported at /points/0 as
            // lying too near point 3.
            const std::size_t next = (i + 1) % n;
            // A straight distance in all three dimensions, so points directly above one another
            // count as apart by their height.
            const float apart = glm::length(points[next].position - points[i].position);
            route += apart;
            if (apart < kMinPointSpacing)
                fail(pointerTo("/points", next), "lies " + numberTextAgainst(apart, kMinPointSpacing) + " m from point " +
                                                     std::to_string(i) + "; neighbouring control points must be at least " +
                                                     numberText(kMinPointSpacing) + " m apart");
        }
        if (route > kMaxRouteLength)
            fail("/points", "the route through the control points is " + numberTextAgainst(route, kMaxRouteLength) +
                                " m long; a track may be at most " + numberText(kMaxRouteLength) + " m");
    }

    void readStretches(const json& doc, TrackDescription& t) {
        // Stretches are optional, unlike points: without the key the track simply has none.
        const json* list = member(doc, "stretches");
        if (!list) return;
        if (!list->is_array()) {
            expected("/stretches", R"(a list of stretches [{"from": point, "to": point, ...}, ...])", *list);
            return;
        }
        if (list->size() > static_cast<std::size_t>(kMaxPoints)) {
            fail("/stretches", "a track has at most " + std::to_string(kMaxPoints) + " stretches, got " +
                                   std::to_string(list->size()));
            return;
        }
        // Point numbers are checked against the points when those could be read.
        const int last = t.points.size() >= static_cast<std::size_t>(kMinPoints) ? static_cast<int>(t.points.size()) - 1
                                                                                  : kMaxPoints - 1;
        for (std::size_t i = 0; i < list->size(); ++i) {
            Stretch st;
            if (readStretch((*list)[i], pointerTo("/stretches", i), last, st)) t.stretches.push_back(st);
        }
    }

    bool readStretch(const json& s, const std::string& place, int last, Stretch& st) {
        if (!objectWith(s, place, kStretchKeys,
                        R"(a stretch {"from": point, "to": point, "surface": ..., "left": ..., "right": ...})"))
            return false;
        const int before = diag_.errorCount();
        const json* from = member(s, "from");
        const json* to = member(s, "to");
        if (from && to) {
            // Each end is checked only against 0 to `last`, not against the other, so a `from`
            // greater than `to` passes here.
            integer(*from, pointerTo(place, "from"), st.from, 0, last);
            integer(*to, pointerTo(place, "to"), st.to, 0, last);
        } else {
            fail(place, "needs \"from\" and \"to\" control point numbers");
        }
        if (auto* v = member(s, "surface")) oneOf(*v, pointerTo(place, "surface"), kSurfaces, "surface", st.surface);
        for (auto [key, side] : {std::pair{"left", &st.left}, std::pair{"right", &st.right}}) {
            std::string name;
            // oneOf has let through only the four names in kSides, so the final branch stands for
            // "wall" alone. Without the key the side keeps the Stretch's default.
            if (auto* v = member(s, key); v && oneOf(*v, pointerTo(place, key), kSides, "side", name))
                *side = name == "open" ? Side::Open : name == "drop" ? Side::Drop : name == "cliff" ? Side::Cliff : Side::Wall;
        }
        if (auto* v = member(s, "raised")) boolean(*v, pointerTo(place, "raised"), st.raised);
        return diag_.errorCount() == before;
    }

    void readScenery(const json& s, Scenery& out) {
        if (!objectWith(s, "/scenery", kSceneryKeys, R"(scenery {"trees": n, "stands": n, "gantry": true, "seed": n, "lamps": n})"))
            return;
        if (auto* v = member(s, "trees")) integer(*v, "/scenery/trees", out.trees, 0, kMaxTrees);
        if (auto* v = member(s, "stands")) integer(*v, "/scenery/stands", out.stands, 0, kMaxStands);
        if (auto* v = member(s, "gantry")) boolean(*v, "/scenery/gantry", out.gantry);
        if (auto* v = member(s, "lamps")) integer(*v, "/scenery/lamps", out.lamps, 0, kMaxLamps);
        // integer() writes an int, hence the detour. The range starts at 0, so the cast keeps the
        // value, and a missing or bad seed leaves the default in place.
        int seed = 0;
        if (auto* v = member(s, "seed"); v && integer(*v, "/scenery/seed", seed, 0, kMaxSeed))
            out.seed = static_cast<unsigned>(seed);
    }

    void readLook(const json& l, Look& out) {
        if (!objectWith(l, "/look", kLookKeys, R"(a look {"skyTop": "#RRGGBB", ..., "fogEnd": metres})")) return;
        // Pairs each key with the field it fills, so one loop reads all five colours; those not
        // given keep the look's defaults.
        const std::pair<const char*, Color*> colours[] = {{"skyTop", &out.skyTop}, {"skyHorizon", &out.skyHorizon},
                                                          {"ground", &out.ground}, {"sun", &out.sun},
                                                          {"ambient", &out.ambient}};
        for (auto [key, c] : colours)
            if (auto* v = member(l, key)) colour(*v, pointerTo("/look", key), *c);
        if (auto* v = member(l, "sunDirection")) {
            // The sun is turned to face along it: a length of 0 (or one too long for a float)
            // would leave it no direction.
            const auto d = vec3Value(*v);
            const float length = d ? glm::length(*d) : 0.0f;
            // Written as a negated range so that NaN, for which every comparison is false, is
            // refused too. A missing vector counts as length 0, and one whose length overflows to
            // infinity fails the upper bound. The direction is stored unscaled: [3, 0, 4] keeps
            // its length of 5, and the scene builder normalises it.
            if (!(length >= 1e-3f && length <= 1000.0f))
                expected("/look/sunDirection", "a direction [x, y, z] of length 0.001 to 1000", *v);
            else out.sunDirection = *d;
        }
        if (auto* v = member(l, "fogStart")) number(*v, "/look/fogStart", out.fogStart);
        if (auto* v = member(l, "fogEnd")) number(*v, "/look/fogEnd", out.fogEnd);
    }

    Diagnostics& diag_;
};

}  // namespace

std::optional<TrackDescription> readTrack(const json& document, std::string_view file, Log& log) {
    Diagnostics diagnostics(log, std::string(file));
    return Reader(diagnostics).read(document);
}

// `path` is only for opening the file; messages name it by `label`. When the document cannot be
// had, the result is empty without readTrack being called.
std::optional<TrackDescription> loadTrackFile(const std::filesystem::path& path, std::string_view label, Log& log) {
    const auto document = readJsonFile(path, label, log);
    if (!document) return std::nullopt;
    return readTrack(*document, label, log);
}

}  // namespace tarmac::track
