/*
 * Keeps a map from template name to entry and moves each entry through a small state machine:
 * Indexed until first asked for, Building while its tree is read, then Built or Broken for good.
 * Adding documents fills the map without building anything; lookup() is the gate through which
 * find() and ref() trigger the build. Building hands this library to a SceneReader, so a template
 * that uses another can come back into lookup() while its own build is still running.
 */
#include "platform/data/template_library.hpp"

#include <algorithm>

#include "platform/core/log.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/scene_reader.hpp"

namespace tarmac {

TemplateLibrary::TemplateLibrary(Log& log, const ComponentRegistry& registry, AssetLibrary& assets)
    : log_(log), registry_(registry), assets_(assets) {}

TemplateLibrary::~TemplateLibrary() = default;

int TemplateLibrary::addFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        log_.debug("No template folder " + folder.string());
        return 0;
    }
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    if (ec) log_.error("Template folder " + folder.string() + " could not be read: " + ec.message());
    // Sorting fixes which file wins a duplicated name, since the first one indexed keeps it and
    // directory iteration order is unspecified.
    std::sort(files.begin(), files.end());

    int added = 0;
    // A trailing slash leaves the path without a filename, so one more parent step is needed:
    // "content/cars" and "content/cars/" both give "content".
    const fs::path base = folder.has_filename() ? folder.parent_path() : folder.parent_path().parent_path();
    for (const auto& file : files) {
        const std::string label = file.lexically_relative(base).generic_string();
        const std::string stem = file.stem().string();
        auto document = readJsonFile(file, label, log_);
        if (!document) {
            // Reported already; keep the name so that its users hear it is broken, not missing.
            entries_.try_emplace(stem, Entry{label, {}, State::Broken, nullptr});
            continue;
        }
        if (addDocument(std::move(*document), label, stem)) ++added;
    }
    return added;
}

bool TemplateLibrary::addDocument(nlohmann::json document, std::string label, std::string_view fallbackName) {
    std::string name(fallbackName);
    State state = State::Indexed;
    const auto object = document.is_object() ? document.find("object") : document.end();
    if (!document.is_object() || object == document.end() || !object->is_object()) {
        log_.error(label + ": expected a template {\"object\": {...}}");
        state = State::Broken;
    } else if (auto n = object->find("name"); n != object->end() && n->is_string()) {
        name = n->get<std::string>();
    }
    auto [it, inserted] = entries_.try_emplace(name, Entry{label, {}, state, nullptr});
    if (!inserted) {
        log_.error(label + ": template \"" + name + "\" is also defined by " + it->second.label + "; this one is ignored");
        return false;
    }
    // Moved only once the insertion has succeeded; `object` points into the document and must not
    // be used from here on.
    if (state == State::Indexed) it->second.document = std::move(document);
    return state == State::Indexed;
}

bool TemplateLibrary::add(std::unique_ptr<SceneObject> root) {
    if (!root) return false;
    const std::string name = root->name();
    auto [it, inserted] = entries_.try_emplace(name, Entry{"(built in code)", {}, State::Built, nullptr});
    if (!inserted) {
        log_.error("Template \"" + name + "\" is already defined by " + it->second.label);
        return false;
    }
    it->second.root = std::move(root);
    return true;
}

void TemplateLibrary::build(const std::string& name, Entry& entry) {
    // Set before reading, so that a nested request for the same name gets Cycle instead of
    // recursing without end: A uses B, B uses A, and the inner lookup of A returns at once.
    entry.state = State::Building;
    SceneReader reader(log_, registry_, &assets_, this);
    // Moved to a local so that the parsed JSON is freed when the build ends, whatever its outcome.
    nlohmann::json document = std::move(entry.document);
    entry.document = nullptr;
    try {
        entry.root = reader.readTemplate(document, entry.label, name);
    } catch (const std::exception& e) {
        // Only an exhausted machine gets here; the template counts as broken.
        log_.error(entry.label + ": could not be built: " + e.what());
        entry.root.reset();
    }
    entry.state = entry.root ? State::Built : State::Broken;
}

TemplateLibrary::Lookup TemplateLibrary::lookup(std::string_view name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return {nullptr, Status::Missing};
    Entry& entry = it->second;
    // build() ends in Built or Broken, so Indexed cannot reach the switch and a broken template is
    // not tried again.
    if (entry.state == State::Indexed) build(it->first, entry);
    switch (entry.state) {
        case State::Built: return {entry.root.get(), Status::Found};
        case State::Building: return {nullptr, Status::Cycle};
        default: return {nullptr, Status::Broken};
    }
}

const SceneObject* TemplateLibrary::find(std::string_view name) { return lookup(name).object; }

Ref<SceneObject> TemplateLibrary::ref(std::string_view name) { return Ref<SceneObject>(lookup(name).object); }

bool TemplateLibrary::contains(std::string_view name) const { return entries_.find(name) != entries_.end(); }

std::vector<std::string_view> TemplateLibrary::names() const {
    std::vector<std::string_view> out;
    out.reserve(entries_.size());
    // The views point at the map's own keys, in sorted order, and must not outlive the library.
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

void TemplateLibrary::loadAll() {
    // Building one entry may build others further along; the state check skips those when the loop
    // reaches them.
    for (auto& [name, entry] : entries_)
        if (entry.state == State::Indexed) build(name, entry);
}

}  // namespace tarmac
