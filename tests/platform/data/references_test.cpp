// References by path, to templates and to components; inside copies of templates they point
// into the copy, however the copy was made.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

// Documents are read through the fixture, and the pointers that end up in Counter and Gauge fields
// are compared by address with objects looked up by path. expectCarWiredTo holds the checks for
// one car and is run on the template, on instances in a scene file and on copies made by
// instantiate, while isInside tells one copy from another. The later tests read small inline
// documents with template targets, repeated names and "../" paths. The last test compares whole
// log lines, and clears the log and the roots before each case so that one case can't leak into
// the next.
bool isInside(const SceneObject* object, const SceneObject& top) {
    for (; object; object = object->parent())
        if (object == &top) return true;
    return false;
}

// The fixture template "Car" (templates/car.json, with a nested "Wheel") wires its parts to
// each other; every one of those references must land on `car`'s own parts.
void expectCarWiredTo(const SceneObject& car) {
    SceneObject* body = car.findChild("Body");
    SceneObject* wheel = car.findChild("Body/Wheel_FL");
    // A fatal failure in a helper leaves only the helper, so the calling test goes on with its
    // next line.
    ASSERT_TRUE(body && wheel);
    EXPECT_NE(wheel->findChild("Hub"), nullptr);
    EXPECT_EQ(wheel->transform().localPosition(), Vec3(-1, 0, 1));

    auto* counter = car.get<Counter>();
    auto* gauge = body->get<Gauge>();
    auto* wheelCounter = wheel->get<Counter>();
    ASSERT_TRUE(counter && gauge && wheelCounter);
    // Parts have the same names in every copy, so only the address shows whether a reference still
    // points into the template or into another copy.
    EXPECT_EQ(counter->partner.get(), wheel);
    EXPECT_EQ(gauge->counter.get(), counter);
    EXPECT_EQ(gauge->marker.get(), &car);
    // The size is a fatal check because the next line indexes the list.
    ASSERT_EQ(gauge->items.size(), 1u);
    EXPECT_EQ(gauge->items[0].get(), body);
    ASSERT_EQ(gauge->lanes.size(), 1u);
    // This reference sits in a struct inside a list, one level deeper than the entry of `items`
    // above.
    EXPECT_EQ(gauge->lanes[0].marker.get(), wheel);
    EXPECT_EQ(wheelCounter->partner.get(), wheel) << "the nested Wheel's self reference";
}

class DataReferences : public DataFixture {};

TEST_F(DataReferences, TemplateReferencesPointIntoTheTemplate) {
    const SceneObject* car = templates.find("Car");
    ASSERT_NE(car, nullptr);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    EXPECT_TRUE(car->isTemplate());
    EXPECT_EQ(car->tag(), "Car");
    expectCarWiredTo(*car);
}

TEST_F(DataReferences, InstancesInASceneFileAreWiredToTheirCopy) {
    // Nothing is registered here, as Garage builds without a generator.
    SceneGenerators generators;
    DataSceneSource source(fixturesDir(), SceneList::load(fixturesDir() / "build.json", "build.json", log), log, registry,
                           assets, templates, generators);
    ASSERT_TRUE(source.buildScene("Garage", roots));
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();

    SceneObject* car1 = root("Car_1");  // a root instance
    SceneObject* grid = root("Grid");
    ASSERT_TRUE(car1 && grid);
    SceneObject* gridCar = grid->findChild("Car");  // an instance nested under another object
    ASSERT_NE(gridCar, nullptr);
    EXPECT_EQ(car1->transform().localPosition(), Vec3(10, 0, 0));
    EXPECT_EQ(car1->tag(), "Car") << "kept from the template";
    EXPECT_EQ(gridCar->tag(), "Player") << "overridden by the instance";
    ASSERT_EQ(car1->getAll<Counter>().size(), 1u) << "a component entry on an instance sets the existing one";
    // Car_1 sets 9 over the template's 3. The car under Grid and the template still hold 3, so the
    // write reached one copy only.
    EXPECT_EQ(car1->get<Counter>()->lapNumber, 9);
    EXPECT_EQ(gridCar->get<Counter>()->lapNumber, 3);
    EXPECT_EQ(templates.find("Car")->get<Counter>()->lapNumber, 3) << "the template is untouched";

    expectCarWiredTo(*car1);
    expectCarWiredTo(*gridCar);

    auto* spectator = root("Spectator")->get<Gauge>();
    ASSERT_NE(spectator, nullptr);
    // Spectator lies outside both cars. Its marker lands in the root car and its counter in the
    // car under Grid, so the equal part names of the two copies are not mixed up.
    EXPECT_EQ(spectator->marker.get(), car1->findChild("Body/Wheel_FL")) << "paths reach into instances";
    EXPECT_EQ(spectator->counter.get(), gridCar->get<Counter>());
}

TEST_F(DataReferences, SceneInstantiateKeepsTemplateReferencesInTheCopy) {
    Engine engine(EngineOptions{.logToStderr = false});
    // The template comes from the fixture's library and not from the engine that copies it.
    const SceneObject* car = templates.find("Car");
    ASSERT_NE(car, nullptr);
    SceneObject& first = engine.scene().instantiate(*car);
    // The second copy is moved to x = 5, yet its wheel is still expected at (-1, 0, 1), because
    // the helper compares local positions.
    SceneObject& second = engine.scene().instantiate(*car, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(first.name(), "Car(Clone)");
    EXPECT_FALSE(first.isTemplate());
    expectCarWiredTo(first);
    expectCarWiredTo(second);
    // isInside also gives false for a null partner; the wiring checks above have already ruled
    // that out.
    EXPECT_FALSE(isInside(first.get<Counter>()->partner.get(), second));
    // The template is checked once more after the copying, to show that its own references were
    // not redirected to a copy.
    expectCarWiredTo(*car);
}

TEST_F(DataReferences, TemplateRefsAndComponentRefs) {
    const auto result = readScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Gauge", "fields": {
            "marker": {"template": "Wheel"}, "counter": {"template": "Wheel"}, "items": [{"ref": "/B/C"}]}}]},
        {"name": "B", "children": [{"name": "C"}]}]})");
    // The error count could differ from zero while the log holds no error line, so the message
    // guards front() itself.
    EXPECT_EQ(result.errors, 0) << (errorLines(log).empty() ? "" : errorLines(log).front());
    auto* g = root("A")->get<Gauge>();
    const SceneObject* wheel = templates.find("Wheel");
    ASSERT_TRUE(g && wheel);
    // A template reference gives the template object itself and makes no copy of it. The same
    // {"template": "Wheel"} gives the object for `marker` and its Counter component for `counter`,
    // depending on the type of the field.
    EXPECT_EQ(g->marker.get(), wheel);
    EXPECT_EQ(g->counter.get(), wheel->get<Counter>());
    ASSERT_EQ(g->items.size(), 1u);
    EXPECT_EQ(g->items[0].get(), root("B")->findChild("C")) << "a leading slash is allowed";
}

TEST_F(DataReferences, TheFirstOfSeveralSameNamedObjectsIsTaken) {
    readScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Gauge", "fields": {"marker": {"ref": "Twin/Leaf"}}}]},
        {"name": "Twin", "children": [{"name": "Leaf"}]},
        {"name": "Twin", "children": [{"name": "Leaf"}]}]})");
    // Roots keep the order of the document: 0 is A, 1 the first Twin and 2 the second.
    ASSERT_EQ(roots.size(), 3u);
    // A is listed before both Twins, so the reference also has to resolve to an object that comes
    // later in the document.
    EXPECT_EQ(roots[0]->get<Gauge>()->marker.get(), roots[1]->findChild("Leaf"));
}

// "../" starts from the parent of the object whose component holds the field, so that
// neighbours name each other without the path from the top.
TEST_F(DataReferences, RelativePathsStartAtTheHoldersParent) {
    readScene(R"({"objects": [
        {"name": "Menu", "children": [
            {"name": "Up", "components": [{"type": "Gauge", "fields": {
                "marker": {"ref": "../Down"}, "items": [{"ref": "../Up/Knob"}, {"ref": "../../Other"}, {"ref": ".."}]}}],
             "children": [{"name": "Knob"}]},
            {"name": "Down"}]},
        {"name": "Other", "components": [{"type": "Gauge", "fields": {"marker": {"ref": "../Menu/Down"}}}]},
        {"instance": "Car", "name": "Car_1", "set": {"Body/Wheel_FL/Counter.partner": {"ref": "../../Body"},
                                                    "Body/Gauge.marker": {"ref": "../Body/Wheel_FL/Hub"}}}]})");
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    SceneObject* menu = root("Menu");
    SceneObject* car = root("Car_1");
    ASSERT_TRUE(menu && car && root("Other"));
    // From Up, "../Down" goes to Menu and then to its child Down. "../../Other" goes to Menu, then
    // above it to the level of the roots, and finds Other there.
    const Gauge* up = menu->findChild("Up")->get<Gauge>();
    EXPECT_EQ(up->marker.get(), menu->findChild("Down")) << "a sibling";
    ASSERT_EQ(up->items.size(), 3u);
    EXPECT_EQ(up->items[0].get(), menu->findChild("Up/Knob")) << "its own child, through itself";
    EXPECT_EQ(up->items[1].get(), root("Other")) << "climbing out of a root reaches the other roots";
    EXPECT_EQ(up->items[2].get(), menu) << "its parent";
    // Other is a root itself, so a single ".." already reaches the level of the roots, and the
    // path goes on with Menu.
    EXPECT_EQ(root("Other")->get<Gauge>()->marker.get(), menu->findChild("Down"));
    // The holder is Wheel_FL: the first ".." is Body, the second is Car_1, and from there the path
    // names Body. This replaces the template's self reference, so expectCarWiredTo would not hold
    // for this car.
    EXPECT_EQ(car->findChild("Body/Wheel_FL")->get<Counter>()->partner.get(), car->findChild("Body"))
        << "in an override, from the object it changes";
    // The holder is Body, so ".." is Car_1 and the rest of the path runs down from the car.
    EXPECT_EQ(car->findChild("Body")->get<Gauge>()->marker.get(), car->findChild("Body/Wheel_FL/Hub"));
}

TEST_F(DataReferences, RelativePathsInATemplateStayInsideIt) {
    ASSERT_TRUE(templates.addDocument(nlohmann::json::parse(R"({"object": {"name": "Pair", "children": [
        {"name": "Left", "components": [{"type": "Counter", "fields": {"partner": {"ref": "../Right"}}}]},
        {"name": "Right"}]}})"),
                                      "pair.json", "Pair"));
    const SceneObject* pair = templates.find("Pair");
    ASSERT_NE(pair, nullptr);
    // The template is wired before any instance exists. The instance below has to find its own
    // Right, not this one.
    EXPECT_EQ(pair->findChild("Left")->get<Counter>()->partner.get(), pair->findChild("Right"));
    readScene(R"({"objects": [{"instance": "Pair", "name": "Copy"}]})");
    ASSERT_NE(root("Copy"), nullptr);
    EXPECT_EQ(root("Copy")->findChild("Left")->get<Counter>()->partner.get(), root("Copy")->findChild("Right"));
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
}

TEST_F(DataReferences, RelativePathsThatClimbTooFarOrMissAreOneLineEach) {
    // `templateFile` chooses between readTemplate and readScene, and `line` is the complete log
    // line, with the JSON path and the object's name.
    struct Case {
        const char* name;
        bool templateFile;
        const char* document;
        const char* line;
    };
    // From the root A, one ".." reaches the level of the roots and a second one climbs past it. A
    // path that ends at that level fails too, as the level is no object. A template has no such
    // level above its root, so there a single ".." is already too far.
    const Case cases[] = {
        {"above the scene", false,
         R"({"objects": [{"name": "A", "components": [{"type": "Counter", "fields": {"partner": {"ref": "../../B"}}}]}]})",
         R"(case.json: /objects/0/components/0/fields/partner (object "A"): reference "../../B" names no object: )"
         R"(".." climbs above the scene's root objects)"},
        {"the scene itself", false,
         R"({"objects": [{"name": "A", "components": [{"type": "Counter", "fields": {"partner": {"ref": ".."}}}]}]})",
         R"(case.json: /objects/0/components/0/fields/partner (object "A"): reference ".." names no object: )"
         R"(".." climbs above the scene's root objects)"},
        {"no such sibling", false,
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Counter", "fields": {)"
         R"("partner": {"ref": "../C"}}}]}]}]})",
         R"(case.json: /objects/0/children/0/components/0/fields/partner (object "B"): reference "../C" names no )"
         R"(object: no object "C" under "A")"},
        {"above the template", true,
         R"({"object": {"name": "T", "components": [{"type": "Counter", "fields": {"partner": {"ref": "../T"}}}]}})",
         R"(case.json: /object/components/0/fields/partner (object "T"): reference "../T" names no object: )"
         R"(".." climbs above the template's root)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Errors left from the case before would break the check for exactly one line.
        log.clear();
        roots.clear();
        auto document = parseJson(c.document, "case.json", log);
        ASSERT_TRUE(document);
        SceneReader reader(log, registry, &assets, &templates);
        if (c.templateFile) reader.readTemplate(*document, "case.json", "T");
        else reader.readScene(*document, "case.json", roots);
        const auto errors = errorLines(log);
        // This must be fatal, because errors[0] is read next. It also ends the loop, so the cases
        // after a failing one are not run.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors[0]);
        EXPECT_EQ(errors[0], c.line);
    }
}

}  // namespace
}  // namespace tarmac::data_test
