/*
 * Turns the scene-list JSON into a table whose positions are the build indices, and looks scenes
 * up by index or name. load parses the file and passes the document to read, which runs readEntry
 * on each element, then checks for duplicate names and for the menu's place. One entry is stored
 * for each element, and an empty name is the mark of a refused one that all the later steps rely
 * on.
 */
#include "platform/data/scene_list.hpp"

#include <nlohmann/json.hpp>

#include "platform/core/log.hpp"
#include "platform/data/diagnostics.hpp"
#include "platform/data/json_file.hpp"

namespace tarmac {
namespace {

using nlohmann::json;

// A text member of an entry; "" and a message when it is there but not a non-empty text.
std::string textMember(const json& entry, const char* key, const std::string& place, Diagnostics& diag) {
    // A missing key also gives "", but without a message, so the caller tells the two cases apart
    // by the error count.
    auto it = entry.find(key);
    if (it == entry.end()) return {};
    if (it->is_string() && !it->get_ref<const std::string&>().empty()) return it->get<std::string>();
    diag.error(pointerTo(place, key), {}, "expected a non-empty text, got " + describeJson(*it));
    return {};
}

// An empty name in the result means that the entry was refused and the reason reported.
SceneEntry readEntry(const json& value, const std::string& place, Diagnostics& diag) {
    SceneEntry e;
    if (value.is_string() && !value.get_ref<const std::string&>().empty()) {
        e.name = value.get<std::string>();
        e.file = "scenes/" + e.name + ".json";
        return e;
    }
    if (!value.is_object()) {
        diag.error(place, {},
                   "expected a scene name or {\"name\": ..., \"file\": ...} or {\"name\": ..., \"generator\": ..., "
                   "\"source\": ...}, got " +
                       describeJson(value));
        return e;
    }
    // Comparing the count later lets all bad members be reported in one go and still refuses the
    // entry. Otherwise a mistyped "file" would look like a missing one and quietly become
    // scenes/<name>.json.
    const int before = diag.errorCount();
    for (const auto& [key, v] : value.items())
        if (key != "name" && key != "file" && key != "generator" && key != "source")
            diag.error(pointerTo(place, key), {}, "unknown key \"" + key + "\" (expected name, file, generator, source)");
    std::string name = textMember(value, "name", place, diag);
    e.file = textMember(value, "file", place, diag);
    e.generator = textMember(value, "generator", place, diag);
    e.source = textMember(value, "source", place, diag);
    if (diag.errorCount() != before) return SceneEntry{};
    // The chain reports the first broken rule only. What passes is a name alone, a name with a
    // file, or a name with both generator and source.
    if (name.empty()) diag.error(place, {}, "the entry has no \"name\"");
    else if (!e.file.empty() && !e.generator.empty())
        diag.error(place, {}, "give either \"file\" or \"generator\" and \"source\", not both");
    else if (!e.generator.empty() && e.source.empty())
        diag.error(place, {}, "a generated scene needs a \"source\" file");
    else if (e.generator.empty() && !e.source.empty())
        diag.error(place, {}, "\"source\" needs a \"generator\"");
    else {
        e.name = std::move(name);
        // {"name": "Lobby"} therefore means the same as the plain text "Lobby": scenes/Lobby.json.
        if (e.file.empty() && e.generator.empty()) e.file = "scenes/" + e.name + ".json";
        return e;
    }
    return SceneEntry{};
}

}  // namespace

SceneList SceneList::read(const json& document, std::string_view label, Log& log) {
    Diagnostics diag(log, std::string(label));
    SceneList list;
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
        diag.error({}, {}, "expected a scene list {\"scenes\": [...]}, got " + describeJson(document));
        return list;
    }
    for (const auto& [key, value] : document.items())
        if (key != "scenes") diag.error(pointerTo("", key), {}, "unknown key \"" + key + "\" (expected \"scenes\")");
    const json& scenes = document["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string place = pointerTo("/scenes", i);
        SceneEntry e = readEntry(scenes[i], place, diag);
        // The first entry keeps the name and a later one is blanked: in ["Start", "Menu", "Menu"]
        // index 2 becomes an empty entry and the message points to index 1.
        if (!e.name.empty() && list.indexOf(e.name) >= 0) {
            diag.error(place, {}, "scene \"" + e.name + "\" is already listed at build index " +
                                      std::to_string(list.indexOf(e.name)));
            e = SceneEntry{};
        }
        list.entries_.push_back(std::move(e));
    }
    // The game loads the menu both by name and as build index 1.
    if (list.count() < 2) {
        diag.error("/scenes", {}, "the list needs a start page at index 0 and \"Menu\" at index 1");
    } else if (list.entries_[1].name != kMenuSceneName && !list.entries_[1].name.empty()) {
        // Skipped for an empty name, since that entry has been reported already. The check only
        // reports; the list is returned unchanged.
        diag.error("/scenes/1", {}, "build index 1 must be the main menu \"Menu\", found \"" + list.entries_[1].name + "\"");
    }
    diag.summarize("read");
    return list;
}

SceneList SceneList::load(const std::filesystem::path& file, std::string_view label, Log& log) {
    auto document = readJsonFile(file, label, log);
    return document ? read(*document, label, log) : SceneList{};
}

// Any index is accepted, including the -1 from indexOf, which is how find gives nullptr for an
// unknown name.
const SceneEntry* SceneList::at(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

int SceneList::indexOf(std::string_view name) const {
    // Refused entries all have an empty name, so without this test "" would find the first of
    // them.
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace tarmac
