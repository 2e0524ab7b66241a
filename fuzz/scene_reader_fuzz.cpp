// The scene reader on any text: a scene file as the game would read it, with every component
// class and the shipped templates. Whatever the text, reading logs its problems and returns;
// it never throws, crashes or leaves a root without a name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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
    Log log(64, false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto document = parseJson(text, "fuzz.json", log);
    if (!document) {
        TARMAC_FUZZ_CHECK(!log.lines().empty(), "an unreadable text is reported");
        return 0;
    }
    SceneReader reader(log, *game.service<ComponentRegistry>(), game.service<AssetLibrary>(),
                       game.service<TemplateLibrary>());
    std::vector<std::unique_ptr<SceneObject>> roots;
    const SceneReader::Result result = reader.readScene(*document, "fuzz.json", roots);
    TARMAC_FUZZ_CHECK(result.ok || roots.empty(), "an unusable document adds no object");
    TARMAC_FUZZ_CHECK(result.errors == 0 || !log.lines().empty(), "every error is logged");
    for (const auto& root : roots) TARMAC_FUZZ_CHECK(root != nullptr, "every root exists");
    return 0;
}
