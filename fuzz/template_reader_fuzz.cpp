// Templates on any text: the text is one template document, or a list of them (so that they
// may place each other, in cycles too), indexed in a library of their own and all built, and
// read once more as a template beside the shipped ones. Whatever the text, the library logs
// its problems and returns; it never throws or crashes, and a template it reports as built
// is there.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.hpp"
#include "fuzz_game.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/asset_library.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/json_file.hpp"
#include "platform/data/scene_reader.hpp"
#include "platform/data/template_library.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarmac;
    Engine& game = fuzz::headlessGame();
    auto& registry = *game.service<ComponentRegistry>();
    auto& assets = *game.service<AssetLibrary>();
    Log log(64, false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = parseJson(text, "fuzz.json", log);
    if (!document) return 0;

    TemplateLibrary library(log, registry, assets);
    if (document->is_array()) {
        int n = 0;
        for (const auto& element : *document) library.addDocument(element, "fuzz.json", "T" + std::to_string(n++));
    } else {
        library.addDocument(*document, "fuzz.json", "T0");
    }
    library.loadAll();
    for (std::string_view name : library.names()) {
        const TemplateLibrary::Lookup found = library.lookup(name);
        TARMAC_FUZZ_CHECK((found.status == TemplateLibrary::Status::Found) == (found.object != nullptr),
                          "a template is found exactly when it was built");
    }

    SceneReader reader(log, registry, &assets, game.service<TemplateLibrary>());
    int errors = 0;
    const auto root = reader.readTemplate(*document, "fuzz.json", "Fuzzed", &errors);
    TARMAC_FUZZ_CHECK(root || errors > 0 || !log.lines().empty(), "a template that is not built says why");
    return 0;
}
