// Prints every template and every scene of a content folder as the loader builds them: each
// object's name, tag, layer, active flag and transform, and each component with every field
// value (references as the path of their target, assets by name and by identity within the
// tree). Two content folders that load to the same objects print the same text, however
// their files are written; scripts/compare-scene-trees compares the shipped content with an
// earlier one.
//
//   scene_tree_dump [CONTENT_DIR] > trees.txt
//
// Load errors go to stderr and make the exit status 1.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_components.hpp"
#include "app/game_setup.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/core.hpp"
#include "platform/core/curve.hpp"
#include "platform/data/data.hpp"
#include "platform/physics/triangle_mesh.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/sprite.hpp"

namespace tarmac {
namespace {

// A headless game is created, its templates are loaded and its listed scenes built, and then each
// root is printed as an indented tree. run() gives all roots to the Dumper before it prints the
// first, since a reference may lead into a tree that comes later. Inside a tree, object() recurses
// through the children and value() through the field types, while refText() and assetText() turn
// pointers into text free of addresses. Nine significant digits are enough to tell any two
// different finite floats apart.
std::string number(float f) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return text;
}

// Works for vectors of any length: Vec3(20, 0, 0) becomes "[20, 0, 0]".
template <int N>
std::string vector(const glm::vec<N, float>& v) {
    std::string out = "[";
    for (int i = 0; i < N; ++i) out += (i ? ", " : "") + number(v[i]);
    return out + "]";
}

// Escaping keeps a value on one line and its end recognizable: the name a"b is printed as "a\"b",
// and a line break as \n.
std::string inQuotes(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

// The labels last for the whole run, while text and asset numbers start afresh with each call of
// tree(). Roots are known by their address, so they have to stay alive until the last tree is
// printed.
class Dumper {
public:
    // Names the trees that references may point into: "template Car", "scene Menu".
    void addRoot(const SceneObject& root, std::string label) { roots_[&root] = std::move(label); }

    std::string tree(const SceneObject& o) {
        // One stream serves all the trees, so the text of the previous one has to go first.
        out_.str({});
        // Assets are counted per tree, so that a tree prints the same whatever other trees
        // the content has.
        assets_.clear();
        object(o, 0);
        return out_.str();
    }

private:
    void line(int depth, const std::string& text) { out_ << std::string(2 * depth, ' ') << text << '\n'; }

    // "template Car:Body/Wheel[1]": the root's label, then names below it; [k] counts earlier
    // siblings of the same name.
    std::string pathOf(const SceneObject& o) const {
        // The names are gathered from the object upwards and are therefore joined in reverse
        // below.
        std::vector<std::string> parts;
        const SceneObject* at = &o;
        // The loop stops at the object without a parent, which gets no part of its own. A
        // reference to a root thus prints as the label and a bare colon.
        for (; at->parent(); at = at->parent()) {
            int same = 0;
            for (const auto& sibling : at->parent()->children()) {
                // Stopping at the object itself counts only the siblings before it: the first
                // Wheel stays "Wheel", the second becomes "Wheel[1]".
                if (sibling.get() == at) break;
                if (sibling->name() == at->name()) ++same;
            }
            parts.push_back(at->name() + (same ? "[" + std::to_string(same) + "]" : ""));
        }
        auto root = roots_.find(at);
        // A target whose root was never added is still printed, marked as outside, so that a stray
        // reference shows in the text.
        std::string path = root != roots_.end() ? root->second : "(outside) " + at->name();
        path += ":";
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) path += (it == parts.rbegin() ? "" : "/") + *it;
        return path;
    }

    std::string refText(const Referable* target) const {
        if (!target) return "null";
        if (auto* o = dynamic_cast<const SceneObject*>(target)) return "ref " + pathOf(*o);
        if (auto* c = dynamic_cast<const Component*>(target)) {
            const SceneObject* owner = &c->object();
            // The index counts earlier components of the same type on the owner, so a second
            // Counter is "Counter[1]". Unlike the index in a path, it is printed even when it is
            // 0.
            int index = 0;
            for (const auto& other : owner->components()) {
                if (other.get() == c) break;
                if (&other->type() == &c->type()) ++index;
            }
            return "ref " + pathOf(*owner) + " " + std::string(c->type().name) + "[" + std::to_string(index) + "]";
        }
        return "ref (unknown kind)";
    }

    // The field has to hold a shared_ptr<const A> of exactly this A, as the cast from void* checks
    // nothing. assetText() picks A by the kind of the asset.
    template <class A>
    std::string assetOf(const void* field, std::string (*name)(const A&)) {
        const auto& asset = *static_cast<const std::shared_ptr<const A>*>(field);
        if (!asset) return "null";
        // A new asset gets the number of assets seen so far, and a known one keeps its number. Two
        // fields with "#0" therefore share one object, while equal names with different numbers
        // mean separate objects.
        auto [it, added] = assets_.try_emplace(asset.get(), static_cast<int>(assets_.size()));
        std::string text = "asset #" + std::to_string(it->second);
        // Without a name function only the number is printed, as for materials, sprites and
        // triangle meshes.
        if (name) text += " " + inQuotes(name(*asset));
        return text;
    }

    std::string assetText(const FieldType& type, const void* field) {
        const std::string_view kind = type.assetType;
        if (kind == render::Mesh::kAssetType)
            return assetOf<render::Mesh>(field, [](const render::Mesh& m) { return m.name; });
        if (kind == render::Texture::kAssetType)
            return assetOf<render::Texture>(field, [](const render::Texture& t) { return t.name; });
        if (kind == render::Material::kAssetType) return assetOf<render::Material>(field, nullptr);
        if (kind == AudioClip::kAssetType)
            return assetOf<AudioClip>(field, [](const AudioClip& c) { return c.name(); });
        if (kind == ui::Sprite::kAssetType) return assetOf<ui::Sprite>(field, nullptr);
        if (kind == TriangleMesh::kAssetType) return assetOf<TriangleMesh>(field, nullptr);
        // The C++ type is not known here, so the pointer is not read directly. The field type
        // itself is asked whether it is set.
        return std::string("asset of unknown type ") + std::string(kind) + (type.assetIsSet(field) ? " (set)" : " (null)");
    }

    // `field` must point at a value of the C++ type that belongs to the kind, as the casts are
    // unchecked. Each case returns, so the last line is reached only by a kind that has no case.
    void value(int depth, const std::string& label, const FieldType& type, void* field) {
        switch (type.kind) {
            case FieldKind::Bool: line(depth, label + (*static_cast<bool*>(field) ? "true" : "false")); return;
            case FieldKind::Int: line(depth, label + std::to_string(*static_cast<int*>(field))); return;
            case FieldKind::Float: line(depth, label + number(*static_cast<float*>(field))); return;
            case FieldKind::String: line(depth, label + inQuotes(*static_cast<std::string*>(field))); return;
            case FieldKind::Vec2: line(depth, label + vector(*static_cast<Vec2*>(field))); return;
            case FieldKind::Vec3: line(depth, label + vector(*static_cast<Vec3*>(field))); return;
            case FieldKind::Vec4: line(depth, label + vector(*static_cast<Vec4*>(field))); return;
            case FieldKind::Quat: {
                const Quat q = *static_cast<Quat*>(field);
                // The parts are put in the order x, y, z, w by name, so the text does not depend
                // on how a Quat is laid out in memory.
                line(depth, label + "quat " + vector(Vec4(q.x, q.y, q.z, q.w)));
                return;
            }
            case FieldKind::LayerMask:
                line(depth, label + "mask " + std::to_string(static_cast<LayerMask*>(field)->value));
                return;
            case FieldKind::Curve: {
                std::string keys;
                // A curve without keys prints just "curve". Otherwise each key gives time, value,
                // in tangent and out tangent.
                for (const Keyframe& k : static_cast<Curve*>(field)->keys())
                    keys += " [" + number(k.time) + ", " + number(k.value) + ", " + number(k.inTangent) + ", " +
                            number(k.outTangent) + "]";
                line(depth, label + "curve" + keys);
                return;
            }
            case FieldKind::Enum: {
                const int v = type.enumGet(field);
                // The number stands in for a value that has no name. If several names share the
                // value, the last one is printed.
                std::string name = std::to_string(v);
                for (const auto& n : type.enumNames())
                    if (n.value == v) name = std::string(n.name);
                line(depth, label + name);
                return;
            }
            case FieldKind::Ref: line(depth, label + refText(type.refGet(field))); return;
            case FieldKind::Asset: line(depth, label + assetText(type, field)); return;
            case FieldKind::Struct:
                line(depth, label + "{");
                // The address of a member is worked out from the address of the struct, so nested
                // structs need nothing more than this recursion.
                for (const auto& f : type.structFields())
                    value(depth + 1, std::string(f.name) + ": ", *f.type, f.address(field));
                line(depth, "}");
                return;
            case FieldKind::List: {
                const std::size_t n = type.listSize(field);
                line(depth, label + "list of " + std::to_string(n));
                for (std::size_t i = 0; i < n; ++i) {
                    const std::string at = "[" + std::to_string(i) + "] ";
                    // A list that offers listGetBool is read by value, since a packed
                    // std::vector<bool> has no address to give for an element.
                    if (type.listGetBool) line(depth + 1, at + (type.listGetBool(field, i) ? "true" : "false"));
                    else value(depth + 1, at, type.element(), type.listAt(field, i));
                }
                return;
            }
        }
        line(depth, label + "(a field of unknown kind)");
    }

    void object(const SceneObject& o, int depth) {
        const Transform& t = o.transform();
        const Quat q = t.localRotation();
        // Only an object's own flag is printed, so a child under an inactive parent is not marked
        // unless it is switched off itself.
        line(depth, "object " + inQuotes(o.name()) + " tag " + inQuotes(o.tag()) + " layer " + std::to_string(o.layer()) +
                        (o.activeSelf() ? "" : " inactive"));
        // Local values are printed, so moving a parent changes its own line and not those of its
        // children.
        line(depth + 1, "position " + vector(t.localPosition()) + " rotation " + vector(Vec4(q.x, q.y, q.z, q.w)) +
                            " scale " + vector(t.localScale()));
        for (const auto& c : o.components()) {
            const ComponentType& type = c->type();
            line(depth + 1, "component " + std::string(type.name) + (c->enabled() ? "" : " disabled"));
            // Field addresses are counted from the pointer that the type gives for the component,
            // which need not equal the address of its Component base.
            void* self = type.self(*c);
            for (const auto& f : type.fields()) value(depth + 2, std::string(f.name) + ": ", *f.type, f.address(self));
        }
        // Children follow the components in their stored order, so a change in the order of
        // siblings changes the text.
        for (const auto& child : o.children()) object(*child, depth + 1);
    }

    // This map and the next are only searched and never walked through, so the order of addresses,
    // which varies between runs, can't reach the output.
    std::map<const SceneObject*, std::string> roots_;
    std::map<const void*, int> assets_;
    std::ostringstream out_;
};

// A settings folder of its own, removed at the end.
struct ScratchDir {
    // Empty means that the folder could not be made; run() checks for this.
    std::filesystem::path path;
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "scene_tree_dump.XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a buffer it may change.
        if (mkdtemp(name.data())) path = name;
    }
    ~ScratchDir() {
        std::error_code ec;
        // The form with an error code does not throw for a failed removal, which matters in a
        // destructor. An empty path is skipped, as there is nothing to remove.
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

int run(const std::filesystem::path& contentDir) {
    // Declared before the game, the folder is removed only after the game has been destroyed.
    ScratchDir dir;
    if (dir.path.empty()) {
        std::cerr << "no scratch folder\n";
        return 1;
    }
    app::GameSetupOptions options;
    options.headless = true;
    options.dataDir = dir.path.string();
    options.contentDir = contentDir;
    options.logToStderr = false;
    // The game's own component types are registered too, as the content names them.
    app::Game game = app::createGame(options, app::registerGameComponents);
    Engine& engine = *game.engine;
    auto& templates = *engine.service<TemplateLibrary>();
    // The cast gives null both when there is no scene source and when it is of another kind.
    auto* scenes = dynamic_cast<DataSceneSource*>(engine.sceneSource());
    if (!scenes) {
        std::cerr << "no scene list\n";
        return 1;
    }

    templates.loadAll();
    Dumper dump;
    // These pointers own nothing: the library keeps the templates, and `built` keeps the scene
    // roots. The order here is the order of printing.
    std::vector<std::pair<std::string, const SceneObject*>> shown;
    for (std::string_view name : templates.names())
        if (const SceneObject* t = templates.find(name)) {
            dump.addRoot(*t, "template " + std::string(name));
            shown.emplace_back("template " + std::string(name), t);
        }
    // All scenes stay alive until the printing is over. Growing the outer vector moves only the
    // lists, not the objects, so the pointers in `shown` and in the Dumper stay valid.
    std::vector<std::vector<std::unique_ptr<SceneObject>>> built;
    // An index past the end gives an empty name, which ends the loop.
    for (int i = 0; !scenes->sceneName(i).empty(); ++i) {
        const std::string name = scenes->sceneName(i);
        auto& roots = built.emplace_back();
        // A failed scene does not stop the run, so the other trees are still printed.
        if (!scenes->buildScene(name, roots)) std::cerr << "scene " << name << " could not be built\n";
        for (std::size_t k = 0; k < roots.size(); ++k) {
            // The number is part of the label because two roots of a scene may have the same name.
            const std::string label = "scene " + name + " root " + std::to_string(k);
            dump.addRoot(*roots[k], label);
            shown.emplace_back(label, roots[k].get());
        }
    }
    for (const auto& [label, root] : shown) std::cout << "== " << label << '\n' << dump.tree(*root);

    int errors = 0;
    // The whole log is searched, so errors from the setup and the templates count as well as those
    // from the scenes. The trees have been printed by then, and only the exit status tells that
    // they may be incomplete.
    for (const auto& entry : engine.log().lines())
        if (entry.level == LogLevel::Error) {
            std::cerr << entry.text << '\n';
            ++errors;
        }
    return errors ? 1 : 0;
}

}  // namespace
}  // namespace tarmac

int main(int argc, char** argv) {
    // Without an argument the content folder of the source tree fixed at build time is used,
    // whatever the current folder is.
    const std::filesystem::path content =
        argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::path(TARMAC_SOURCE_DIR) / "content";
    return tarmac::run(content);
}
