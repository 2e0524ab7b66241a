// Templates by name from folders: naming, lazy building, duplicates, broken files, cycles,
// variants of other templates and templates built in code.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

using nlohmann::json;

class DataTemplates : public DataFixture {};

TEST_F(DataTemplates, NamedByRootNameOrFileStem) {
    EXPECT_TRUE(templates.contains("Car")) << "car.json names its root \"Car\"";
    // Names are case sensitive, and the file stem is no second name once the root has its own:
    // car.json answers to "Car" alone.
    EXPECT_FALSE(templates.contains("car"));
    EXPECT_TRUE(templates.contains("Wheel")) << "Wheel.json's root has no name";
    EXPECT_EQ(templates.names().size(), 2u);
    const SceneObject* wheel = templates.find("Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->name(), "Wheel");
    EXPECT_EQ(templates.ref("Wheel").get(), wheel);
}

// The folder is added while the registry is still empty, and both files are accepted. Component
// types must be registered before the first find, since that is when the JSON is turned into
// objects. Building in addFolder would log unknown component types here.
TEST_F(DataTemplates, BuiltOnFirstUseSoComponentsMayBeRegisteredLater) {
    ComponentRegistry late;
    TemplateLibrary library(log, late, assets);
    EXPECT_EQ(library.addFolder(fixturesDir() / "templates"), 2);
    registerTestComponents(late);
    const SceneObject* car = library.find("Car");
    ASSERT_NE(car, nullptr);
    EXPECT_NE(car->get<Counter>(), nullptr);
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    // Comparing the pointers shows that the second find returns the stored object and does not
    // build another.
    EXPECT_EQ(library.find("Car"), car) << "built once";
}

// Asking for an unknown name or adding an absent folder logs nothing. The caller learns of it from
// the null pointer, the Missing status or the count of 0.
TEST_F(DataTemplates, MissingNamesAndFoldersAreQuiet) {
    EXPECT_EQ(templates.find("Bus"), nullptr);
    EXPECT_EQ(templates.lookup("Bus").status, TemplateLibrary::Status::Missing);
    EXPECT_EQ(templates.addFolder(fixturesDir() / "no_such_folder"), 0);
    EXPECT_TRUE(errorLines(log).empty());
}

TEST_F(DataTemplates, DuplicatesAndBrokenFilesAreReportedOnceEach) {
    TemplateLibrary library(log, registry, assets);
    // The count covers templates that became usable: twin_a.json counts, while the duplicate
    // twin_b.json and the unreadable cracked.json do not.
    EXPECT_EQ(library.addFolder(fixturesDir() / "template_errors"), 1);
    const auto errors = errorLines(log);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(log.count("template_errors/cracked.json: line 2"), 1u);
    EXPECT_EQ(log.count("template_errors/twin_b.json: template \"Twin\" is also defined by template_errors/twin_a.json"),
              1u);
    const SceneObject* twin = library.find("Twin");
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->layer(), 0) << "the first file wins";
    // A file that can't be parsed yields no root name, so it is remembered under its file stem.
    // That keeps Broken distinct from Missing.
    EXPECT_EQ(library.lookup("cracked").status, TemplateLibrary::Status::Broken);

    // Using the broken one says so, rather than calling it missing.
    log.clear();
    auto document = parseJson(R"({"objects": [{"instance": "cracked"}]})", "uses.json", log);
    // The reader is given the local library, because the fixture's own templates have never heard
    // of "cracked".
    SceneReader reader(log, registry, &assets, &library);
    EXPECT_EQ(reader.readScene(*document, "uses.json", roots).errors, 1);
    EXPECT_TRUE(log.contains("uses.json: /objects/0/instance: template \"cracked\" could not be loaded"));
}

// The inner instance asks for Loop while Loop is still being built. That one child is dropped with
// an error, and its sibling and the template itself survive, so find still returns an object.
TEST_F(DataTemplates, ATemplateThatContainsItselfIsCut) {
    ASSERT_TRUE(templates.addDocument(
        json::parse(R"({"object": {"name": "Loop", "children": [{"name": "Kept"}, {"instance": "Loop"}]}})"), "loop.json",
        "loop"));
    const SceneObject* loop = templates.find("Loop");
    ASSERT_NE(loop, nullptr);
    ASSERT_EQ(loop->children().size(), 1u);
    EXPECT_EQ(loop->children()[0]->name(), "Kept");
    const auto errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    // The path uses the position in the JSON, where the instance is child 1, although the finished
    // object has a single child at index 0.
    EXPECT_NE(errors[0].find("loop.json: /object/children/1/instance"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("is used inside itself"), std::string::npos) << errors[0];
}

// The root gives no name of its own, so the template takes the fallback "BigWheel" passed to
// addDocument, not the name of the template it is based on.
TEST_F(DataTemplates, AVariantIsAnInstanceOfAnotherTemplate) {
    ASSERT_TRUE(templates.addDocument(
        json::parse(R"({"object": {"instance": "Wheel", "scale": [2, 2, 2]}})"), "big_wheel.json", "BigWheel"));
    const SceneObject* big = templates.find("BigWheel");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    EXPECT_EQ(big->name(), "BigWheel");
    EXPECT_EQ(big->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_NE(big->findChild("Hub"), nullptr);
    EXPECT_EQ(big->get<Counter>()->partner.get(), big) << "the copied self reference points at the variant";
    // The override is applied to a copy. If it reached the shared Wheel, later instances of Wheel
    // would be doubled in size too.
    EXPECT_EQ(templates.find("Wheel")->transform().localScale(), Vec3(1, 1, 1));
}

// Templates made in code share one set of names with those from files. "Cone" is new and is
// accepted, and the library takes ownership of it. "Car" is refused, and the message names the
// file that already holds it.
TEST_F(DataTemplates, TemplatesBuiltInCode) {
    auto cone = std::make_unique<SceneObject>("Cone");
    cone->add<Counter>().lapNumber = 8;
    EXPECT_TRUE(templates.add(std::move(cone)));
    EXPECT_FALSE(templates.add(std::make_unique<SceneObject>("Car")));
    EXPECT_EQ(log.count("Template \"Car\" is already defined by templates/car.json"), 1u);
    ASSERT_NE(templates.find("Cone"), nullptr);
    EXPECT_EQ(templates.find("Cone")->get<Counter>()->lapNumber, 8);
    // Scene files place it like any other.
    readScene(R"({"objects": [{"instance": "Cone", "name": "Cone_1"}]})");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->get<Counter>()->lapNumber, 8);
}

// Adding the document succeeds although its component type is unknown, because types are checked
// when a template is built. loadAll forces those builds, so the error shows up without anyone
// calling find.
TEST_F(DataTemplates, LoadAllReportsEveryTemplateProblemAtOnce) {
    ASSERT_TRUE(templates.addDocument(
        json::parse(R"({"object": {"name": "Bad", "components": [{"type": "Nope"}]}})"), "bad.json", "bad"));
    templates.loadAll();
    EXPECT_EQ(log.count("bad.json: /object/components/0/type (object \"Bad\"): unknown component type \"Nope\""), 1u);
    // A total of one also shows that the folder's own templates build without errors.
    EXPECT_EQ(errorLines(log).size(), 1u);
}

}  // namespace
}  // namespace tarmac::data_test
