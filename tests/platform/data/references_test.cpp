// References by path, to templates and to components; inside copies of templates they point
// into the copy, however the copy was made.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

// Checks which object or component a reference ends up pointing at after a template is read,
// placed by a scene file or cloned by the engine. expectCarWiredTo looks up the parts by path
// under one given car and compares addresses, so a pointer into the template or another copy fails
// even when names match. The first three tests apply it to the template, to two scene instances
// and to two clones; the others read small scenes given as text. isInside climbs the parent links,
// counts the top object as inside itself and gives false for null.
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
    // A failed ASSERT leaves just this helper, before the pointers are used below; the calling
    // test goes on.
    ASSERT_TRUE(body && wheel);
    EXPECT_NE(wheel->findChild("Hub"), nullptr);
    EXPECT_EQ(wheel->transform().localPosition(), Vec3(-1, 0, 1));

    auto* counter = car.get<Counter>();
    auto* gauge = body->get<Gauge>();
    auto* wheelCounter = wheel->get<Counter>();
    ASSERT_TRUE(counter && gauge && wheelCounter);
    EXPECT_EQ(counter->partner.get(), wheel);
    // The car root and the wheel both have a Counter, so the address tells whether the right one
    // was taken.
    EXPECT_EQ(gauge->counter.get(), counter);
    EXPECT_EQ(gauge->marker.get(), &car);
    ASSERT_EQ(gauge->items.size(), 1u);
    EXPECT_EQ(gauge->items[0].get(), body);
    ASSERT_EQ(gauge->lanes.size(), 1u);
    // This reference sits in a struct inside a list, so copying has to redirect nested values as
    // well as plain fields.
    EXPECT_EQ(gauge->lanes[0].marker.get(), wheel);
    EXPECT_EQ(wheelCounter->partner.get(), wheel) << "the nested Wheel's self reference";
}

class DataReferences : public DataFixture {};

TEST_F(DataReferences, TemplateReferencesPointIntoTheTemplate) {
    const SceneObject* car = templates.find("Car");
    ASSERT_NE(car, nullptr);
    // The streamed message is evaluated only when the check fails, and then the list has a front
    // element.
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    EXPECT_TRUE(car->isTemplate());
    EXPECT_EQ(car->tag(), "Car");
    expectCarWiredTo(*car);
}

TEST_F(DataReferences, InstancesInASceneFileAreWiredToTheirCopy) {
    // Left empty: Garage must build without any scene generator.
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
    // The instance in the file sets 9 on this car alone; the other instance and the template keep
    // 3, so the override must go to the copy.
    EXPECT_EQ(car1->get<Counter>()->lapNumber, 9);
    EXPECT_EQ(gridCar->get<Counter>()->lapNumber, 3);
    EXPECT_EQ(templates.find("Car")->get<Counter>()->lapNumber, 3) << "the template is untouched";

    expectCarWiredTo(*car1);
    expectCarWiredTo(*gridCar);

    auto* spectator = root("Spectator")->get<Gauge>();
    ASSERT_NE(spectator, nullptr);
    EXPECT_EQ(spectator->marker.get(), car1->findChild("Body/Wheel_FL")) << "paths reach into instances";
    // Two cars are in the scene, and this path must lead to the Counter of the one under Grid, not
    // to that of Car_1.
    EXPECT_EQ(spectator->counter.get(), gridCar->get<Counter>());
}

TEST_F(DataReferences, SceneInstantiateKeepsTemplateReferencesInTheCopy) {
    Engine engine(EngineOptions{.logToStderr = false});
    const SceneObject* car = templates.find("Car");
    ASSERT_NE(car, nullptr);
    // The engine's scene holds the clones, so these references are good only while engine and its
    // scene live.
    SceneObject& first = engine.scene().instantiate(*car);
    SceneObject& second = engine.scene().instantiate(*car, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_EQ(first.name(), "Car(Clone)");
    EXPECT_FALSE(first.isTemplate());
    expectCarWiredTo(first);
    expectCarWiredTo(second);
    EXPECT_FALSE(isInside(first.get<Counter>()->partner.get(), second));
    // The template is checked again after cloning, since redirecting references in a copy must not
    // change the source.
    expectCarWiredTo(*car);
}

// A template reference gives the template object itself, not a copy. In a field that wants a
// component, the same reference gives the Counter on the template's root.
TEST_F(DataReferences, TemplateRefsAndComponentRefs) {
    const auto result = readScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Gauge", "fields": {
            "marker": {"template": "Wheel"}, "counter": {"template": "Wheel"}, "items": [{"ref": "/B/C"}]}}]},
        {"name": "B", "children": [{"name": "C"}]}]})");
    EXPECT_EQ(result.errors, 0) << (errorLines(log).empty() ? "" : errorLines(log).front());
    auto* g = root("A")->get<Gauge>();
    const SceneObject* wheel = templates.find("Wheel");
    ASSERT_TRUE(g && wheel);
    EXPECT_EQ(g->marker.get(), wheel);
    EXPECT_EQ(g->counter.get(), wheel->get<Counter>());
    ASSERT_EQ(g->items.size(), 1u);
    EXPECT_EQ(g->items[0].get(), root("B")->findChild("C")) << "a leading slash is allowed";
}

// Both Twins are kept as roots, at indexes 1 and 2, and each has a Leaf; the path must take the
// one that comes first in the file.
TEST_F(DataReferences, TheFirstOfSeveralSameNamedObjectsIsTaken) {
    readScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Gauge", "fields": {"marker": {"ref": "Twin/Leaf"}}}]},
        {"name": "Twin", "children": [{"name": "Leaf"}]},
        {"name": "Twin", "children": [{"name": "Leaf"}]}]})");
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0]->get<Gauge>()->marker.get(), roots[1]->findChild("Leaf"));
}

}  // namespace
}  // namespace tarmac::data_test
