#include "track/track_scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <map>
#include <unordered_map>

#include "platform/core/random.hpp"
#include "track/track_geometry.hpp"
#include "track/track_meshes.hpp"

namespace tarmac::track {
namespace {

using nlohmann::json;

json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
json colour(Color c) { return json::array({c.x, c.y, c.z, c.w}); }

// Euler angles (degrees) that turn forward onto `forward` with `up` as up.
json facing(Vec3 forward, Vec3 up = kUp) { return vec(eulerFromQuat(lookRotation(forward, up))); }

// A null rotation leaves the key out altogether instead of writing zero angles.
json object(const std::string& name, Vec3 position = Vec3(0), json rotation = nullptr) {
    json o = {{"name", name}, {"position", vec(position)}};
    if (!rotation.is_null()) o["rotation"] = std::move(rotation);
    return o;
}

json component(const std::string& type, json fields = json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

json meshRenderer(const std::string& mesh, Color tint = {1, 1, 1, 1}, bool lit = true) {
    return component("MeshRenderer", {{"mesh", {{"asset", mesh}}},
                                      {"materialValues", {{"color", colour(tint)}, {"lit", lit}}}});
}

// The width is a minimum, so 7 at width 3 gives "007" while 1234 keeps its four digits.
std::string padded(int n, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, n);
    return buf;
}

// The centre line's samples sorted into squares of ground at least `reach` wide: every sample
// within `reach` of a place (across the ground) lies in the place's square or a neighbour.
class SampleGrid {
public:
    SampleGrid(const std::vector<TrackSample>& samples, float reach) : cell_(reach * 1.01f + 0.01f) {
        for (std::size_t k = 0; k < samples.size(); ++k)
            cells_[key(cellOf(samples[k].position.x), cellOf(samples[k].position.z))].push_back(static_cast<std::uint32_t>(k));
    }

    template <class F>
    void forNear(Vec3 p, F&& f) const {
        const std::int64_t cx = cellOf(p.x), cz = cellOf(p.z);
        for (std::int64_t x = cx - 1; x <= cx + 1; ++x)
            for (std::int64_t z = cz - 1; z <= cz + 1; ++z) {
                auto it = cells_.find(key(x, z));
                if (it != cells_.end())
                    for (std::uint32_t k : it->second) f(k);
            }
    }

private:
    // Clamped, so that a place off any sane map still has a square.
    std::int64_t cellOf(float v) const {
        const float c = std::floor(v / cell_);
        return c > -1e9f ? (c < 1e9f ? static_cast<std::int64_t>(c) : 1000000000) : -1000000000;
    }
    static std::int64_t key(std::int64_t x, std::int64_t z) { return x * 4000000007LL + z; }

    float cell_;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> cells_;
};

struct Builder {
    const TrackDescription& track;
    Centerline line;
    TrackMeshes meshes;
    TrackMeshes solid;  // the same surfaces, coarser, for the colliders
    BuiltTrack out;
    json objects = json::array();
    float startDistance = 0;
    int gridSlots = 4;

    // Stores a copy of the mesh under "track/part" and returns that name for the scene to refer
    // to. Parts need distinct names within a track, because the name is the only link between
    // scene and mesh.
    std::string addMesh(const std::string& part, const render::Mesh& mesh) {
        const std::string name = track.name + "/" + part;
        auto m = std::make_shared<render::Mesh>(mesh);
        m->name = name;
        out.meshes.emplace_back(name, m);
        return name;
    }

    // Cuts a mesh's triangles into pieces by the square of ground their centres fall in.
    std::vector<std::shared_ptr<TriangleMesh>> collisionPieces(const render::Mesh& mesh) const {
        // Each cell holds its piece and a map from the source mesh's vertex indices to the piece's
        // own. The ordered map visits cells in key order, so the same mesh always gives the same
        // numbering of pieces.
        std::map<std::pair<int, int>, std::pair<std::shared_ptr<TriangleMesh>, std::map<std::uint32_t, std::uint32_t>>> cells;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            Vec3 centre(0);
            for (int k = 0; k < 3; ++k) centre += mesh.vertices[mesh.indices[t + k]].position / 3.0f;
            // Rounding down, not towards zero, keeps the squares equal on both sides of the
            // origin: a centre at x = -1 falls in cell -1 and one at x = 1 in cell 0, where a
            // plain cast would put both in 0. A triangle goes whole into the cell of its centre,
            // so a piece can reach past its square.
            const std::pair<int, int> key{static_cast<int>(std::floor(centre.x / kColliderPieceLength)),
                                          static_cast<int>(std::floor(centre.z / kColliderPieceLength))};
            auto& [piece, remap] = cells[key];
            if (!piece) piece = std::make_shared<TriangleMesh>();
            for (int k = 0; k < 3; ++k) {
                const std::uint32_t original = mesh.indices[t + k];
                // A vertex is copied the first time a piece uses it and shared after that.
                // Triangles 10, 12, 13 and 10, 13, 11 in one cell become 0, 1, 2 and 0, 2, 3 with
                // four vertices. A vertex used on both sides of a cell border is stored once in
                // each piece.
                auto [it, added] = remap.emplace(original, static_cast<std::uint32_t>(piece->vertices.size()));
                if (added) piece->vertices.push_back(mesh.vertices[original].position);
                piece->indices.push_back(it->second);
            }
        }
        std::vector<std::shared_ptr<TriangleMesh>> pieces;
        for (auto& [key, cell] : cells) pieces.push_back(cell.first);
        return pieces;
    }

    // A drawn surface with its solid pieces as children carrying the surface's tag.
    json surfaceObject(const std::string& name, const std::string& tag, int layer, const render::Mesh& mesh,
                       const render::Mesh& solidMesh) {
        json o = object(name);
        o["tag"] = tag;
        o["layer"] = layer;
        o["components"] = json::array({meshRenderer(addMesh(name, mesh))});
        json pieces = json::array();
        int n = 0;
        for (auto& piece : collisionPieces(solidMesh)) {
            const std::string asset = track.name + "/" + name + "/Collider_" + std::to_string(n);
            out.collisionMeshes.emplace_back(asset, std::move(piece));
            json c = object("Collider_" + std::to_string(n++));
            c["tag"] = tag;
            c["layer"] = layer;
            c["components"] = json::array({component("MeshCollider", {{"mesh", {{"asset", asset}}}})});
            pieces.push_back(std::move(c));
        }
        o["children"] = std::move(pieces);
        return o;
    }

    void geometry() {
        json root = object("Track");
        json children = json::array();
        // Both samplings cut the surfaces at the same control points, so their pieces pair up.
        const auto solidOf = [](const std::vector<SurfacePiece>& pieces, std::size_t i, const render::Mesh& fallback)
            -> const render::Mesh& { return i < pieces.size() ? pieces[i].mesh : fallback; };
        for (std::size_t i = 0; i < meshes.road.size(); ++i)
            children.push_back(surfaceObject("Road_" + std::to_string(i), meshes.road[i].surface, 0, meshes.road[i].mesh,
                                             solidOf(solid.road, i, meshes.road[i].mesh)));
        for (std::size_t i = 0; i < meshes.runoff.size(); ++i)
            children.push_back(
                surfaceObject("Runoff_" + std::to_string(i), meshes.runoff[i].surface, 0, meshes.runoff[i].mesh,
                              solidOf(solid.runoff, i, meshes.runoff[i].mesh)));
        if (!meshes.walls.indices.empty())
            children.push_back(surfaceObject("Walls", "Wall", kWallLayer, meshes.walls,
                                             solid.walls.indices.empty() ? meshes.walls : solid.walls));
        children.push_back(surfaceObject("Ground", "Grass", 0, meshes.ground, meshes.ground));
        json kerbs = object("Kerbs");
        kerbs["components"] = json::array({meshRenderer(addMesh("Kerbs", meshes.kerbs))});
        children.push_back(std::move(kerbs));
        // Seen from either side: a slope from the road above, a deck from the road below.
        for (auto [name, mesh] : {std::pair{"Banks", &meshes.banks}, std::pair{"Supports", &meshes.supports}}) {
            if (mesh->indices.empty()) continue;
            json o = object(name);
            json renderer = meshRenderer(addMesh(name, *mesh));
            renderer["fields"]["materialValues"]["doubleSided"] = true;
            o["components"] = json::array({std::move(renderer)});
            children.push_back(std::move(o));
        }
        root["children"] = std::move(children);
        objects.push_back(std::move(root));
    }

    const TrackSample& at(float distance) const { return sampleAt(line, distance); }

    void route() {
        json path = object("Track_Path");
        path["components"] = json::array({component("WaypointCircuit", {{"smoothRoute", true}})});
        json children = json::array();
        const int count = std::max(8, static_cast<int>(line.length));  // a waypoint a metre
        // The route begins a little before the start line: a car's lap count (which goes up when
        // its progress wraps) is then already up to date when it enters the line's trigger.
        for (int i = 0; i < count; ++i) {
            const TrackSample& s =
                at(startDistance - kRouteLead + line.length * static_cast<float>(i) / static_cast<float>(count));
            children.push_back(object("WP_" + padded(i, 3), s.position));
        }
        path["children"] = std::move(children);
        objects.push_back(std::move(path));
    }

    void startLine() {
        const TrackSample& s = at(startDistance);
        json o = object("StartLine_lapCounter", s.position, facing(s.tangent, s.up));
        o["tag"] = "TriggerStart";
        o["layer"] = kTriggerLayer;
        json lapCounter = {{"lapNumber", track.laps}};
        // With the race kit in the scene, the lap counter writes the race view's texts and
        // knows the session manager and the car data from the start.
        auto kit = std::find_if(objects.begin(), objects.end(),
                                [](const json& entry) { return entry.value("name", "") == "RaceKit"; });
        if (kit != objects.end()) {
            // The kit stands on the line, turned to the race's heading: its chase cameras then
            // start behind the grid and the race opens behind the cars, not with a swing.
            (*kit)["position"] = vec(s.position);
            (*kit)["rotation"] = vec({0, glm::degrees(std::atan2(s.tangent.x, s.tangent.z)), 0});
            const auto hud = [](const std::string& path) {
                return json{{"ref", "RaceKit/Canvas_MainMenu/Page5/" + path}};
            };
            lapCounter["gameManager"] = {{"ref", "RaceKit/Game_Manager"}};
            lapCounter["Track"] = {{"ref", "Track_Path"}};
            lapCounter["inventoryItemCar"] = {{"template", "InventoryCar"}};
            lapCounter["Txt_P1"] = hud("HUD_P1/Column/Player1PositionPart2/Player1Position");
            lapCounter["Txt_P2"] = hud("HUD_P2/Player2PositionPart2/Panel_P2_Position/Player2Position");
            lapCounter["Txt_Timer"] = hud("Panel_Timer/Txt_Timer");
            lapCounter["Txt_P1_Lap"] = hud("HUD_P1/Column/Panel_P1_Lap/Player1LapCounter");
            lapCounter["Txt_P2_Lap"] = hud("HUD_P2/Player2PositionPart2/Panel_P2_Lap/Player2LapCounter");
        }
        o["components"] = json::array({
            // Across the run-off too and a little below the road, so no car on the line slips past it.
            component("BoxCollider", {{"isTrigger", true}, {"center", vec({0, 0.25f, 0})},
                                      {"size", vec({s.width + 2 * (kKerbWidth + kRunoffWidth), 1.1f, 0.2f})}}),
            component("LapCounter", std::move(lapCounter))});
        objects.push_back(std::move(o));
    }

    // Whether another pass of the road runs above or below near the place `distance` along the
    // line: a car respawned from there could be sent to a checkpoint on the other pass.
    bool nearAnotherPass(float distance) const {
        const TrackSample& here = at(distance);
        for (const auto& s : line.samples) {
            const float along = std::abs(s.distance - here.distance);
            if (std::min(along, line.length - along) < kPassSeparation) continue;
            const float dx = s.position.x - here.position.x, dz = s.position.z - here.position.z;
            if (std::abs(s.position.y - here.position.y) > kBridgeClearance && dx * dx + dz * dz < kPassSeparation * kPassSeparation)
                return true;
        }
        return false;
    }

    void checkpoints() {
        const float spacing = line.length / static_cast<float>(track.checkpoints);
        for (int i = 0; i < track.checkpoints; ++i) {
            float d = startDistance + spacing * (static_cast<float>(i) + 0.5f);
            // Off a bridge and the road below it, within half a spacing on.
            for (float step = 0; step < spacing * 0.5f && nearAnotherPass(d); step += 1.0f) d += 1.0f;
            const TrackSample& s = at(d);
            json o = object(std::to_string(i + 1), s.position + s.up * 0.05f, facing(s.tangent, s.up));
            o["tag"] = kCheckpointTag;
            objects.push_back(std::move(o));
        }
    }

    void grid() {
        // Two staggered columns behind the line, pole position on the left.
        for (int slot = 0; slot < gridSlots; ++slot) {
            const int row = slot / 2, column = slot % 2;
            const float back = 1.0f + 1.6f * static_cast<float>(row) + (column == 1 ? 0.8f : 0.0f);
            const TrackSample& s = at(startDistance - back);
            const float side = (column == 0 ? -0.25f : 0.25f) * s.width;
            json o = object("Start_Position_0" + std::to_string(slot + 1), s.position + s.right * side,
                            facing(s.tangent, s.up));
            objects.push_back(std::move(o));
        }
        for (int n = 1; n <= gridSlots; ++n) {
            json target = object("P" + std::to_string(n) + "_Target", at(startDistance).position);
            target["children"] = json::array({object("P" + std::to_string(n) + "_Target_Part2")});
            objects.push_back(std::move(target));
        }
    }

    void respawnZones() {
        // A catch-all below the world, and a fence of volumes beyond every open run-off.
        const Vec3 middle = (meshes.boundsMin + meshes.boundsMax) * 0.5f;
        json below = object("RespawnZone_Below", {middle.x, meshes.groundHeight - 2.0f, middle.z});
        below["tag"] = kRespawnZoneTag;
        below["layer"] = kTriggerLayer;
        const Vec3 extent = meshes.boundsMax - meshes.boundsMin + Vec3(100, 0, 100);
        below["components"] = json::array({component("BoxCollider", {{"isTrigger", true}, {"size", vec({extent.x, 1, extent.z})}})});
        objects.push_back(std::move(below));

        int zone = 0;
        const auto& s = line.samples;
        // One volume about every 3 m: few enough that rays and the broad phase pass them cheaply.
        for (std::size_t k = 0; k < s.size(); k += 12) {
            for (float sign : {-1.0f, 1.0f}) {
                const Stretch& st = stretchAt(track, s[k].point);
                if ((sign < 0 ? st.left : st.right) != Side::Open) continue;
                const float out = s[k].width * 0.5f + kKerbWidth + kRunoffWidth + 0.3f;
                const Vec3 p = s[k].position + s[k].right * (sign * out);
                json o = object("RespawnZone_" + std::to_string(zone++), p, facing(s[k].tangent));
                o["tag"] = kRespawnZoneTag;
                o["layer"] = kTriggerLayer;
                o["components"] = json::array({component("BoxCollider", {{"isTrigger", true}, {"center", vec({0, 0.3f, 0})}, {"size", vec({0.3f, 0.6f, 3.2f})}})});
                objects.push_back(std::move(o));
            }
        }
    }

    // Whether `p` is off the road and its run-off by `margin`. Only the samples in the squares of
    // `near` round p can be that close, so the answer is the same as testing every sample.
    bool clearOfRoad(Vec3 p, float margin, const SampleGrid& near) const {
        bool clear = true;
        near.forNear(p, [&](std::uint32_t k) {
            const TrackSample& s = line.samples[k];
            const Vec3 d = p - s.position;
            if (d.x * d.x + d.z * d.z < std::pow(s.width * 0.5f + kKerbWidth + kRunoffWidth + bankReach(s) + margin, 2.0f))
                clear = false;
        });
        return clear;
    }

    // How far beyond the run-off a sample's slopes reach across the ground: none on a plain
    // stretch, so that its trees stand where they always stood.
    float bankReach(const TrackSample& s) const {
        const Stretch& st = stretchAt(track, s.point);
        float reach = 0;
        for (Side side : {st.left, st.right}) {
            if (side == Side::Drop) reach = std::max(reach, (s.position.y - meshes.groundHeight) * kDropRunPerMetre);
            if (side == Side::Cliff) reach = std::max(reach, kCliffRun);
        }
        return reach;
    }

    void scenery() {
        Random random(track.scenery.seed);
        json root = object("Scenery");
        json children = json::array();
        const Vec3 lo = meshes.boundsMin - Vec3(10, 0, 10), hi = meshes.boundsMax + Vec3(10, 0, 10);
        int placed = 0;
        constexpr float kTreeMargin = 0.6f;
        float widest = 0;
        for (const auto& s : line.samples) widest = std::max(widest, s.width * 0.5f + bankReach(s));
        const SampleGrid near(line.samples, widest + kKerbWidth + kRunoffWidth + kTreeMargin);
        for (int attempt = 0; placed < track.scenery.trees && attempt < track.scenery.trees * 20; ++attempt) {
            const Vec3 p{random.range(lo.x, hi.x), meshes.groundHeight, random.range(lo.z, hi.z)};
            if (!clearOfRoad(p, kTreeMargin, near)) continue;
            const float height = random.range(0.8f, 1.6f);
            json tree = object("Tree_" + std::to_string(placed++), p);
            json trunk = object("Trunk", {0, height * 0.15f, 0});
            trunk["scale"] = vec({0.5f, height * 0.3f, 0.5f});
            trunk["components"] = json::array({meshRenderer("Cylinder", {0.42f, 0.28f, 0.16f, 1})});
            json crown = object("Crown", {0, height * 0.3f + height * 0.35f, 0});
            crown["scale"] = vec({height * 0.45f, height * 0.7f, height * 0.45f});
            crown["components"] = json::array({meshRenderer("Cone", {0.16f + random.range(0.0f, 0.1f), 0.42f, 0.18f, 1})});
            tree["children"] = json::array({std::move(trunk), std::move(crown)});
            children.push_back(std::move(tree));
        }
        // Stands face the road at the middle of the longest runs between bends.
        for (int i = 0; i < track.scenery.stands; ++i) {
            const TrackSample& s = at(startDistance + line.length * (static_cast<float>(i) + 0.25f) / static_cast<float>(track.scenery.stands));
            const float side = (i % 2 == 0) ? -1.0f : 1.0f;
            const Vec3 p = s.position + s.right * (side * (s.width * 0.5f + kKerbWidth + 1.0f)) + kUp * 0.3f;
            json stand = object("Stand_" + std::to_string(i), p, facing(-s.right * side));
            stand["scale"] = vec({3, 0.6f, 0.7f});
            stand["components"] = json::array({meshRenderer("Box", {0.62f, 0.62f, 0.68f, 1}), component("BoxCollider")});
            stand["tag"] = "Wall";
            stand["layer"] = kWallLayer;
            children.push_back(std::move(stand));
        }
        lamps(children);
        if (track.scenery.gantry) {
            const TrackSample& s = at(startDistance);
            json gantry = object("StartGantry", s.position, facing(s.tangent));
            const float half = s.width * 0.5f + kKerbWidth + 0.2f;
            json parts = json::array();
            for (float side : {-1.0f, 1.0f}) {
                json pillar = object(side < 0 ? "PillarLeft" : "PillarRight", {side * half, 0.55f, 0});
                pillar["scale"] = vec({0.12f, 1.1f, 0.12f});
                pillar["components"] = json::array({meshRenderer("Box", {0.85f, 0.85f, 0.88f, 1}), component("BoxCollider")});
                pillar["tag"] = "Wall";
                pillar["layer"] = kWallLayer;
                parts.push_back(std::move(pillar));
            }
            json beam = object("Beam", {0, 1.15f, 0});
            beam["scale"] = vec({2 * half + 0.12f, 0.18f, 0.12f});
            beam["components"] = json::array({meshRenderer("Box", {0.8f, 0.1f, 0.1f, 1})});
            parts.push_back(std::move(beam));
            gantry["children"] = std::move(parts);
            children.push_back(std::move(gantry));
        }
        root["children"] = std::move(children);
        objects.push_back(std::move(root));
    }

    // Lamp posts beyond the walls or the run-off, alternating sides round the lap, their arms
    // over the road and their lamps lit whatever the sun does.
    void lamps(json& children) const {
        for (int i = 0; i < track.scenery.lamps; ++i) {
            const TrackSample& s = at(startDistance + line.length * (static_cast<float>(i) + 0.5f) / static_cast<float>(track.scenery.lamps));
            const float side = (i % 2 == 0) ? -1.0f : 1.0f;
            const Stretch& st = stretchAt(track, s.point);
            const float beyond = (side < 0 ? st.left : st.right) == Side::Open ? kRunoffWidth + 0.4f : kWallThickness + 0.25f;
            const Vec3 foot = s.position + s.right * (side * (s.width * 0.5f + kKerbWidth + beyond));
            // Turned so that its local x points across the road.
            json lamp = object("Lamp_" + std::to_string(i), foot, facing(-s.right * side));
            json post = object("Post", {0, 0.8f, 0});
            post["scale"] = vec({0.06f, 1.6f, 0.06f});
            post["components"] = json::array({meshRenderer("Box", {0.2f, 0.21f, 0.23f, 1})});
            json arm = object("Arm", {0, 1.58f, 0.25f});
            arm["scale"] = vec({0.04f, 0.04f, 0.5f});
            arm["components"] = json::array({meshRenderer("Box", {0.2f, 0.21f, 0.23f, 1})});
            json head = object("Head", {0, 1.53f, 0.48f});
            head["scale"] = vec({0.14f, 0.05f, 0.2f});
            head["components"] = json::array({meshRenderer("Box", {1.0f, 0.86f, 0.55f, 1}, false)});
            lamp["children"] = json::array({std::move(post), std::move(arm), std::move(head)});
            children.push_back(std::move(lamp));
        }
    }

    void lightAndSky() {
        const Look& l = track.look;
        json sun = object("Sun", Vec3(0, 10, 0), facing(glm::normalize(l.sunDirection)));
        sun["components"] = json::array({
            component("Light", {{"color", colour(l.sun)}, {"intensity", 1.0f}, {"ambientColor", colour(l.ambient)}}),
            component("RenderSettings", {{"fog", true},
                                         {"fogColor", colour(l.skyHorizon)},
                                         {"fogStartDistance", l.fogStart},
                                         {"fogEndDistance", l.fogEnd},
                                         {"skyTopColor", colour(l.skyTop)},
                                         {"skyHorizonColor", colour(l.skyHorizon)},
                                         {"skyGroundColor", colour(l.ground)}})});
        objects.push_back(std::move(sun));
    }
};

}  // namespace

BuiltTrack buildTrackScene(const TrackDescription& track, const TrackSceneOptions& options) {
    Builder b{track, sampleCenterline(track), {}, {}, {}, json::array(), 0, std::max({track.gridSlots, options.minGridSlots, 4})};
    b.meshes = buildTrackMeshes(track, b.line);
    b.solid = buildTrackMeshes(track, sampleCenterline(track, kColliderSpacing), WallFaces::RoadSide);
    b.startDistance = std::fmod(std::fmod(track.startOffset, b.line.length) + b.line.length, b.line.length);
    if (!options.kitTemplate.empty()) b.objects.push_back({{"instance", options.kitTemplate}, {"name", "RaceKit"}});
    b.geometry();
    b.route();
    b.startLine();
    b.checkpoints();
    b.grid();
    b.respawnZones();
    b.scenery();
    b.lightAndSky();
    b.out.scene = {{"objects", std::move(b.objects)}};
    b.out.lapLength = b.line.length;
    return std::move(b.out);
}

}  // namespace tarmac::track
