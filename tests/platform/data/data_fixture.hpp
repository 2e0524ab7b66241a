#pragma once
// A registry, assets and the fixture templates, with a quiet log, and helpers that read
// documents given as text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "test_components.hpp"

namespace tarmac::data_test {

class DataFixture : public ::testing::Test {
protected:
    DataFixture() {
        registerTestComponents(registry);
        addTestAssets(assets);
        templates.addFolder(fixturesDir() / "templates");
    }

    // Reads a scene document given as text; the roots are kept in `roots`.
    SceneReader::Result readScene(std::string_view text, std::string_view label = "case.json") {
        auto document = parseJson(text, label, log);
        if (!document) return {};
        SceneReader reader(log, registry, &assets, &templates);
        return reader.readScene(*document, label, roots);
    }

    // The root object of that name among `roots`, or nullptr.
    SceneObject* root(std::string_view name) const {
        for (const auto& r : roots)
            if (r->name() == name) return r.get();
        return nullptr;
    }

    Log log{4096, false};
    ComponentRegistry registry;
    AssetLibrary assets;
    TemplateLibrary templates{log, registry, assets};
    std::vector<std::unique_ptr<SceneObject>> roots;
};

}  // namespace tarmac::data_test
