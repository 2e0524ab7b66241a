/*
 * Turns a designer's JSON track file into a TrackDescription, gathering as many errors as it can
 * in one run instead of stopping at the first. loadTrackFile reads the text and hands the parsed
 * document to parseTrack, which reads the plain settings, then points, stretches and look through
 * one shared Reader. Points must come before stretches, because stretch ends are checked against
 * the number of points. The geometry check comes last and only on a description without errors.
 * The track in a failed result may be half filled, so callers test ok() first.
 */
#include "track/track_description.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "track/track_geometry.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;

const char* const kSurfaces[] = {"Asphalt", "Grass", "Sand", "Dirt"};

// Checks one JSON value at a time and appends a labelled message when it does not fit. The number,
// integer, vec3 and color readers leave `out` untouched on failure, so the default already in it
// survives. Both members are references, so the file name and the error list must outlive the
// Reader.
struct Reader {
    const std::string& file;
    std::vector<std::string>& errors;

    void fail(const std::string& where, const std::string& what) {
        errors.push_back(file + ": " + (where.empty() ? "" : where + ": ") + what);
    }
    bool number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) {
            fail(where, "expected a number, got " + j.dump());
            return false;
        }
        out = j.get<float>();
        return true;
    }
    bool integer(const json& j, const std::string& where, int& out, int lo, int hi) {
        // The range is tested on the wide type before narrowing to int. A value written as 3.0 is
        // refused, since JSON reads it as a float.
        if (!j.is_number_integer() || j.get<long long>() < lo || j.get<long long>() > hi) {
            fail(where, "expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                            j.dump());
            return false;
        }
        out = j.get<int>();
        return true;
    }
    bool vec3(const json& j, const std::string& where, Vec3& out) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
            fail(where, "expected [x, y, z], got " + j.dump());
            return false;
        }
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        return true;
    }
    bool color(const json& j, const std::string& where, Color& out) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            unsigned v = 0;
            // sscanf alone is too lenient: %x stops quietly at the first bad character, so
            // "#12345G" would pass as 0x12345. The search for a non-hex character after the '#'
            // refuses such strings.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                std::sscanf(s.c_str() + 1, "%x", &v) == 1 && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Six digits get an opaque alpha so that both forms unpack alike: "#336699"
                // becomes 0x336699FF, which gives 0.2, 0.4, 0.6 and alpha 1.
                if (s.size() == 7) v = (v << 8) | 0xFF;
                out = {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
                       (v & 0xFF) / 255.0f};
                return true;
            }
        }
        fail(where, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
        return false;
    }
    Side side(const json& j, const std::string& where) {
        if (j == "wall") return Side::Wall;
        if (j == "open") return Side::Open;
        fail(where, "expected \"wall\" or \"open\", got " + j.dump());
        // The caller needs some value after an error; Wall is also the default of a Stretch.
        return Side::Wall;
    }
};

void readPoints(const json& doc, Reader& r, TrackDescription& t) {
    float defaultWidth = 2.5f;
    if (doc.contains("defaultWidth")) r.number(doc["defaultWidth"], "defaultWidth", defaultWidth);
    if (!doc.contains("points") || !doc["points"].is_array()) {
        r.fail("", "needs \"points\": a list of control points [x, y, z] or {\"at\": [x, y, z], \"width\": w, \"bank\": b}");
        return;
    }
    const json& list = doc["points"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = "point " + std::to_string(i);
        const json& p = list[i];
        ControlPoint cp;
        cp.width = defaultWidth;
        if (p.is_array()) {
            // Four numbers are the short form [x, y, z, width]; banking can only be given in the
            // object form.
            if (p.size() == 4 && p[3].is_number()) {
                r.vec3(json::array({p[0], p[1], p[2]}), where, cp.position);
                cp.width = p[3].get<float>();
            } else if (!r.vec3(p, where, cp.position)) {
                continue;
            }
        } else if (p.is_object() && p.contains("at")) {
            if (!r.vec3(p["at"], where, cp.position)) continue;
            if (p.contains("width")) r.number(p["width"], where + ": width", cp.width);
            if (p.contains("bank")) r.number(p["bank"], where + ": bank", cp.bank);
        } else {
            r.fail(where, "expected [x, y, z] or {\"at\": [x, y, z], ...}, got " + p.dump());
            continue;
        }
        if (cp.width < kMinWidth || cp.width > kMaxWidth)
            r.fail(where, "width " + std::to_string(cp.width) + " is out of range " + std::to_string(int(kMinWidth)) +
                              " to " + std::to_string(int(kMaxWidth)));
        if (std::abs(cp.bank) > 30) r.fail(where, "bank " + std::to_string(cp.bank) + " degrees is more than 30");
        // A point with a refused width or bank is still kept, so the point count stays right for
        // the stretch checks and one mistake does not set off others.
        t.points.push_back(cp);
    }
    if (t.points.size() < static_cast<std::size_t>(kMinPoints))
        r.fail("", "a closed track needs at least " + std::to_string(kMinPoints) + " control points, got " +
                       std::to_string(t.points.size()));
}

void readStretches(const json& doc, Reader& r, TrackDescription& t) {
    if (!doc.contains("stretches")) return;
    // Both ends must be existing point numbers, so with 8 points the highest is 7, and a stretch
    // that runs to the end of the list is written with "to": 0. The max below keeps the range from
    // turning negative when there are no points.
    const int n = static_cast<int>(t.points.size());
    for (std::size_t i = 0; i < doc["stretches"].size(); ++i) {
        const json& s = doc["stretches"][i];
        const std::string where = "stretch " + std::to_string(i);
        Stretch st;
        if (!s.is_object()) {
            r.fail(where, "expected {\"from\", \"to\", \"surface\", \"left\", \"right\"}");
            continue;
        }
        bool ok = s.contains("from") && s.contains("to");
        if (!ok) r.fail(where, "needs \"from\" and \"to\" control point numbers");
        // The && matters: indexing a const JSON object with a missing key is undefined, so the
        // values are only touched once both keys are known to exist.
        ok = ok && r.integer(s["from"], where + ": from", st.from, 0, std::max(0, n - 1)) &&
             r.integer(s["to"], where + ": to", st.to, 0, std::max(0, n - 1));
        if (s.contains("surface")) {
            st.surface = s["surface"].is_string() ? s["surface"].get<std::string>() : "";
            // Names must match exactly, capitals included: "grass" is refused.
            if (std::find(std::begin(kSurfaces), std::end(kSurfaces), st.surface) == std::end(kSurfaces)) {
                r.fail(where, "unknown surface " + s["surface"].dump() + " (Asphalt, Grass, Sand or Dirt)");
                ok = false;
            }
        }
        if (s.contains("left")) st.left = r.side(s["left"], where + ": left");
        if (s.contains("right")) st.right = r.side(s["right"], where + ": right");
        if (ok) t.stretches.push_back(st);
    }
}

void readLook(const json& doc, Reader& r, TrackDescription& t) {
    if (doc.contains("scenery")) {
        const json& s = doc["scenery"];
        if (s.contains("trees")) r.integer(s["trees"], "scenery: trees", t.scenery.trees, 0, 2000);
        if (s.contains("stands")) r.integer(s["stands"], "scenery: stands", t.scenery.stands, 0, 50);
        if (s.contains("gantry")) t.scenery.gantry = s["gantry"].is_boolean() && s["gantry"].get<bool>();
        // The seed passes through an int because that is what integer() writes. Its lower bound of
        // 0 makes the conversion to the unsigned field exact.
        int seed = 1;
        if (s.contains("seed") && r.integer(s["seed"], "scenery: seed", seed, 0, 1 << 30)) t.scenery.seed = seed;
    }
    if (doc.contains("look")) {
        const json& l = doc["look"];
        // A key that is absent or refused leaves the default colour of Look in place.
        auto colour = [&](const char* key, Color& c) {
            if (l.contains(key)) r.color(l[key], std::string("look: ") + key, c);
        };
        colour("skyTop", t.look.skyTop);
        colour("skyHorizon", t.look.skyHorizon);
        colour("ground", t.look.ground);
        colour("sun", t.look.sun);
        colour("ambient", t.look.ambient);
        if (l.contains("sunDirection")) r.vec3(l["sunDirection"], "look: sunDirection", t.look.sunDirection);
        if (l.contains("fogStart")) r.number(l["fogStart"], "look: fogStart", t.look.fogStart);
        if (l.contains("fogEnd")) r.number(l["fogEnd"], "look: fogEnd", t.look.fogEnd);
    }
}

}  // namespace

// The first matching stretch in file order wins where several overlap. The result refers into the
// track, or to a shared default, so it must not be kept after the stretches change.
const Stretch& stretchAt(const TrackDescription& track, int i) {
    static const Stretch kDefault{};
    for (const auto& s : track.stretches) {
        // When from >= to the stretch runs over the seam: with 8 points, from 6 to 2 covers 6, 7,
        // 0 and 1. Equal ends cover the whole loop.
        const bool inside = s.from < s.to ? (i >= s.from && i < s.to) : (i >= s.from || i < s.to);
        if (inside) return s;
    }
    return kDefault;
}

ParseResult parseTrack(const json& doc, const std::string& fileName) {
    ParseResult result;
    Reader r{fileName, result.errors};
    auto& t = result.track;
    if (!doc.is_object()) {
        r.fail("", "a track file is a JSON object");
        return result;
    }
    if (doc.contains("name") && doc["name"].is_string()) t.name = doc["name"].get<std::string>();
    else r.fail("", "needs a \"name\" (the track scene's name)");
    if (doc.contains("laps")) r.integer(doc["laps"], "laps", t.laps, 1, 99);
    if (doc.contains("checkpoints")) r.integer(doc["checkpoints"], "checkpoints", t.checkpoints, 2, 200);
    if (doc.contains("gridSlots")) r.integer(doc["gridSlots"], "gridSlots", t.gridSlots, 2, 20);
    if (doc.contains("startOffset")) r.number(doc["startOffset"], "startOffset", t.startOffset);
    readPoints(doc, r, t);
    readStretches(doc, r, t);
    readLook(doc, r, t);
    // The geometry check samples the spline through the points, so it waits until these are known
    // to be complete and in range.
    if (result.errors.empty()) {
        auto geometry = checkGeometry(t, fileName);
        result.errors.insert(result.errors.end(), geometry.begin(), geometry.end());
    }
    return result;
}

ParseResult loadTrackFile(const std::string& path) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole path
    // as the label.
    const std::string label = path.substr(path.find_last_of('/') + 1);
    std::ifstream in(path);
    if (!in) {
        ParseResult r;
        r.errors.push_back(label + ": cannot be read (" + path + ")");
        return r;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return parseTrack(json::parse(text.str()), label);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column a designer can find.
        const std::string s = text.str();
        // The parser counts bytes from 1, hence the minus one. An error at the end of the input
        // can point past the last character, so the offset is capped at the text size.
        const std::size_t at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, s.size());
        const auto line = 1 + std::count(s.begin(), s.begin() + static_cast<long>(at), '\n');
        const auto lineStart = s.rfind('\n', at == 0 ? 0 : at - 1);
        const auto column = at - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
        ParseResult r;
        r.errors.push_back(label + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                           ": not valid JSON");
        return r;
    }
}

}  // namespace tarmac::track
