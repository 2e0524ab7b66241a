/*
 * Exercises copying and searching of scene objects, then a component that measures a route. The
 * clone test fills a template with references to its own parts and to an object outside it, and
 * checks where each one points in the copy. The search tests switch objects off or destroy them,
 * then look again by name, path, tag or component type. A frame is run wherever a destruction has
 * to take effect before the next check.
 */
#include <gtest/gtest.h>

#include "recorder.hpp"

namespace tarmac::test {
namespace {

struct Wheel : Component {
    TARMAC_COMPONENT(Wheel)
    float radius = 0.3f;
    static void describe(FieldList<Wheel>& f) { f.field<&Wheel::radius>("radius"); }
};

// This is a plain struct and not a component, so the clone has to go through a described list and
// a described element to reach the wheel reference.
struct WheelSlot {
    Ref<Wheel> wheel;
    float load = 0;
    static void describe(FieldList<WheelSlot>& f) {
        f.field<&WheelSlot::wheel>("wheel");
        f.field<&WheelSlot::load>("load");
    }
};

struct Car : Component {
    TARMAC_COMPONENT(Car)
    Ref<SceneObject> body;
    std::vector<WheelSlot> wheels;
    Ref<SceneObject> track;  // outside the template: stays as it is
    int playerNumber = 1;
    static void describe(FieldList<Car>& f) {
        f.field<&Car::body>("body");
        f.field<&Car::wheels>("wheels");
        f.field<&Car::track>("track");
        f.field<&Car::playerNumber>("playerNumber");
    }
};

TEST(Clone, InstantiateCopiesDeeplyAndPointsInnerReferencesAtTheCopy) {
    Engine engine(quietOptions());
    SceneObject& track = engine.scene().create("Track");

    // Made on its own and not through the scene, which leaves it a template.
    SceneObject templ("Car_01");
    templ.setTag("Car");
    templ.setLayer(8);
    auto& car = templ.add<Car>();
    SceneObject& body = templ.addChild("Body");
    SceneObject& wheelObj = body.addChild("Wheel_FL");
    auto& wheel = wheelObj.add<Wheel>();
    wheel.radius = 0.42f;
    car.body = &body;
    car.wheels = {WheelSlot{&wheel, 1.5f}};
    car.track = &track;
    car.playerNumber = 3;
    EXPECT_TRUE(templ.isTemplate());

    SceneObject& copy = engine.scene().instantiate(templ, Vec3(1, 2, 3), Quat(1, 0, 0, 0));
    EXPECT_EQ(copy.name(), "Car_01(Clone)");
    EXPECT_EQ(copy.tag(), "Car");
    EXPECT_EQ(copy.layer(), 8);
    EXPECT_FALSE(copy.isTemplate());
    auto* copyCar = copy.get<Car>();
    ASSERT_NE(copyCar, nullptr);
    EXPECT_NE(copyCar, &car);
    EXPECT_EQ(copyCar->playerNumber, 3);
    // References into the template must lead to the matching parts of the copy. If they still led
    // to the template, a change made through the copy would alter the template and every later
    // clone.
    EXPECT_EQ(copyCar->body.get(), copy.findChild("Body"));
    ASSERT_EQ(copyCar->wheels.size(), 1u);
    EXPECT_EQ(copyCar->wheels[0].wheel.get(), copy.findChild("Body/Wheel_FL")->get<Wheel>());
    EXPECT_FLOAT_EQ(copyCar->wheels[0].wheel->radius, 0.42f);
    EXPECT_FLOAT_EQ(copyCar->wheels[0].load, 1.5f);
    EXPECT_EQ(copyCar->track.get(), &track);
    EXPECT_EQ(copy.transform().position(), Vec3(1, 2, 3));
    // The template is untouched and still a template.
    EXPECT_EQ(car.body.get(), &body);
    EXPECT_EQ(templ.name(), "Car_01");
}

TEST(Find, ByNamePathAndTagSeeActiveObjectsOnly) {
    Engine engine(quietOptions());
    Scene& s = engine.scene();
    SceneObject& canvas = s.create("Canvas");
    SceneObject& page = canvas.addChild("Page5");
    SceneObject& lap = page.addChild("Txt_Lap");
    SceneObject& car1 = s.create("Car1");
    SceneObject& car2 = s.create("Car2");
    car1.setTag("Car");
    car2.setTag("Car");
    // The label sits two levels below a root, so the count of three shows that the tag search
    // reaches children as well as roots.
    lap.setTag("Car");

    EXPECT_EQ(s.find("Txt_Lap").get(), &lap);
    EXPECT_EQ(s.find("Canvas/Page5/Txt_Lap").get(), &lap);
    EXPECT_EQ(s.find("/Canvas/Page5").get(), &page);
    // A leading slash ties the path to a root, and Page5 is a child of Canvas.
    EXPECT_FALSE(s.find("/Page5"));
    EXPECT_FALSE(s.find("Canvas/Nope"));
    EXPECT_EQ(s.findAllWithTag("Car").size(), 3u);

    car2.setActive(false);
    // The label itself is not switched off; it drops out of the searches because its parent is
    // inactive. With car2 off as well, one of the three tagged objects is left.
    page.setActive(false);
    EXPECT_FALSE(s.find("Txt_Lap"));
    EXPECT_FALSE(s.find("Canvas/Page5/Txt_Lap"));
    EXPECT_EQ(s.findAllWithTag("Car").size(), 1u);
    EXPECT_EQ(s.findWithTag("Car").get(), &car1);

    car1.add<Wheel>();
    car2.add<Wheel>();
    EXPECT_EQ(s.findComponents<Wheel>().size(), 1u);
    // Passing true also counts the wheel on the inactive car2.
    EXPECT_EQ(s.findComponents<Wheel>(true).size(), 2u);
    EXPECT_EQ(canvas.getInChildren<Wheel>(), nullptr);
    lap.add<Wheel>();
    EXPECT_EQ(canvas.getInChildren<Wheel>(), nullptr);
    EXPECT_NE(canvas.getInChildren<Wheel>(true), nullptr);
    // The upward search starts at the object itself, so it finds the label's own wheel.
    EXPECT_EQ(lap.getInParent<Wheel>(true), lap.get<Wheel>());
}

TEST(Find, DestroyedObjectIsFoundUntilTheFrameEndsUnlessDeactivatedFirst) {
    Engine engine(quietOptions());
    SceneObject& a = engine.scene().create("A");
    SceneObject& b = engine.scene().create("B");
    a.destroy();
    // Deactivation works at once while destruction waits for the end of the frame, which is why A
    // is still found below and B is not.
    b.setActive(false);
    b.destroy();
    EXPECT_TRUE(engine.scene().find("A"));
    EXPECT_FALSE(engine.scene().find("B"));
    engine.frame();
    EXPECT_FALSE(engine.scene().find("A"));
    EXPECT_EQ(engine.scene().objectCount(), 0u);
}

}  // namespace
}  // namespace tarmac::test

#include "platform/core/waypoint_circuit.hpp"

namespace tarmac::test {
namespace {

TEST(WaypointCircuit, MeasuresItsWaypointsOrItsChildren) {
    Engine engine(quietOptions());
    const Vec3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    auto built = std::make_unique<SceneObject>("Track_Path");
    for (int i = 0; i < 4; ++i) built->addChild("WP" + std::to_string(i)).transform().setPosition(corners[i]);
    auto& byChildren = built->add<WaypointCircuit>();
    byChildren.smoothRoute = false;
    engine.scene().adopt(std::move(built));
    EXPECT_EQ(byChildren.waypointCount(), 4u);
    // The route is a closed square with sides of 10, so the leg back to the start counts. A
    // distance of 15 lies 5 into the second leg, which runs along z at x = 10.
    EXPECT_FLOAT_EQ(byChildren.Length(), 40.0f);
    EXPECT_NEAR(byChildren.GetRoutePoint(15).position.z, 5.0f, 1e-5f);

    // An explicit list wins, and a destroyed waypoint is skipped on the next measure.
    auto& explicitList = engine.scene().create("Other").add<WaypointCircuit>();
    SceneObject& a = engine.scene().create("A");
    SceneObject& b = engine.scene().create("B");
    SceneObject& c = engine.scene().create("C");
    b.transform().setPosition({3, 0, 0});
    c.transform().setPosition({3, 0, 4});
    explicitList.waypoints = {&a, &b, &c};
    explicitList.smoothRoute = false;
    // This component was added to a live object before it had a list, so the positions have to be
    // measured again after the list is set.
    explicitList.CachePositions();
    // The legs are 3, 4 and 5 long. Once c is gone the route only goes from a to b and back, 3 + 3
    // = 6.
    EXPECT_FLOAT_EQ(explicitList.Length(), 12.0f);
    c.destroy();
    engine.frame();
    explicitList.CachePositions();
    EXPECT_FLOAT_EQ(explicitList.Length(), 6.0f);
}

}  // namespace
}  // namespace tarmac::test
