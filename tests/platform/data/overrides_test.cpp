// "set" on an object entry: properties and component fields of a template copy, anywhere in
// it, by path; the template itself is untouched; a bad override is one clear line and the
// others still apply.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

using nlohmann::json;

// Reads a scene holding one instance of the "Car" template with the given overrides, so that a
// test only has to write the part it is about.
class DataOverrides : public DataFixture {
protected:
    // The fixture "Car": root Counter; "Body" with a Gauge; "Body/Wheel_FL", a copy of "Wheel"
    // (a Counter and a child "Hub").
    SceneObject* car(const std::string& sets, const std::string& more = "") {
        // `sets` is the whole JSON value of "set", braces included, while `more` adds further keys
        // to the entry and so begins with a comma. "Other" is a second root, there as a target for
        // references that leave the copy.
        const auto result = readScene(R"({"objects": [{"instance": "Car", "name": "Car_1", "set": )" + sets + more +
                                      R"(}, {"name": "Other"}]})");
        // Holds for the bad overrides below as well: they are logged, but the scene still counts
        // as read.
        EXPECT_TRUE(result.ok);
        return root("Car_1");
    }
};

TEST_F(DataOverrides, PropertiesAndFieldsAnywhereInTheCopy) {
    // A key is a path down from the copy's root, ending in a property or in Component.field. The
    // final entry shows the other form, a component with an object of fields, here on the root
    // itself.
    SceneObject* made = car(R"({
        "position": [1, 2, 3],
        "Body/active": false,
        "Body/tag": "Chassis",
        "Body/Wheel_FL/scale": [2, 2, 2],
        "Body/Wheel_FL/Counter.lapNumber": 7,
        "Body/Gauge.speed": 4.5,
        "Body/Gauge.tint": "#FF000080",
        "Body/Gauge.mesh": "Rock",
        "Body/Gauge.marker": {"ref": "Other"},
        "Body/Gauge.items": [{"ref": "Car_1/Body/Wheel_FL/Hub"}],
        "Counter": {"lapNumber": 5}
    })");
    ASSERT_NE(made, nullptr);
    SceneObject& c = *made;
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    SceneObject* body = c.findChild("Body");
    SceneObject* wheel = c.findChild("Body/Wheel_FL");
    ASSERT_TRUE(body && wheel);
    EXPECT_EQ(c.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_FALSE(body->activeSelf());
    EXPECT_EQ(body->tag(), "Chassis");
    EXPECT_EQ(wheel->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(wheel->get<Counter>()->lapNumber, 7);
    // Root and wheel each have a Counter; the different values 5 and 7 show that the path picks
    // the right one.
    EXPECT_EQ(c.get<Counter>()->lapNumber, 5);

    const Gauge* g = body->get<Gauge>();
    EXPECT_EQ(g->speed, 4.5f);
    // Eight hex digits carry alpha last: 80 is 128, hence 128 / 255.
    EXPECT_EQ(g->tint, Color(1, 0, 0, 128 / 255.0f));
    ASSERT_NE(g->mesh, nullptr);
    EXPECT_EQ(g->mesh->name, "Rock");
    // "Other" stands after the car in the file, so the reference can be resolved only once both
    // objects exist.
    EXPECT_EQ(g->marker.get(), root("Other")) << "a reference in an override is a path of the file";
    ASSERT_EQ(g->items.size(), 1u) << "a list is replaced";
    EXPECT_EQ(g->items[0].get(), wheel->findChild("Hub"));
    // No override names this field. Its value comes from the template, where it refers to the
    // template's own Counter, and has to be redirected to the copy's.
    EXPECT_EQ(g->counter.get(), c.get<Counter>()) << "the template's own references still point into the copy";

    const SceneObject* original = templates.find("Car");
    EXPECT_TRUE(original->findChild("Body")->activeSelf()) << "the template is untouched";
    EXPECT_EQ(original->findChild("Body")->get<Gauge>()->speed, 0.0f);
    // The template keeps its 3 although the copy was set to 7.
    EXPECT_EQ(original->findChild("Body/Wheel_FL")->get<Counter>()->lapNumber, 3);
}

TEST_F(DataOverrides, TheNthComponentOfATypeAndItsSwitch) {
    // Two Gauges with a Counter between them: the index in brackets starts at 0 and counts
    // components of the named type, so the Counter does not shift it.
    ASSERT_TRUE(templates.addDocument(json::parse(R"({"object": {"name": "Dial", "components": [
        {"type": "Gauge", "fields": {"label": "first", "count": 1}}, {"type": "Counter"},
        {"type": "Gauge", "fields": {"label": "second", "count": 2}}]}})"),
                                      "dial.json", "Dial"));
    // "enabled" is written like a field but switches the component itself, and it works with or
    // without an index. The entry gives no name, so the object is reached as roots[0].
    readScene(R"({"objects": [{"instance": "Dial", "set": {
        "Gauge[1].label": "changed", "Gauge[0].count": 10, "Gauge[1].enabled": false, "Counter.enabled": false}}]})");
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    ASSERT_EQ(roots.size(), 1u);
    const auto gauges = roots[0]->getAll<Gauge>();
    ASSERT_EQ(gauges.size(), 2u);
    EXPECT_EQ(gauges[0]->label, "first");
    EXPECT_EQ(gauges[0]->count, 10);
    EXPECT_TRUE(gauges[0]->enabled());
    EXPECT_EQ(gauges[1]->label, "changed");
    EXPECT_EQ(gauges[1]->count, 2) << "fields not named keep the template's values";
    EXPECT_FALSE(gauges[1]->enabled());
    EXPECT_FALSE(roots[0]->get<Counter>()->enabled());
}

TEST_F(DataOverrides, PathsAreFoundBeforeAnythingIsRenamed) {
    // Both paths begin at "Body", and one of them renames it. The Gauge path has to be looked up
    // under the old name, whichever override is applied first.
    SceneObject* made = car(R"({"Body/name": "Chassis", "Body/Gauge.count": 4})");
    ASSERT_NE(made, nullptr);
    SceneObject& c = *made;
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    ASSERT_EQ(c.findChild("Body"), nullptr);
    ASSERT_NE(c.findChild("Chassis"), nullptr);
    EXPECT_EQ(c.findChild("Chassis")->get<Gauge>()->count, 4);
}

TEST_F(DataOverrides, ReachChildrenAddedByTheSameEntry) {
    // "Extra" is not part of the template but comes from the entry's own "children", so these have
    // to be attached before the paths are looked up.
    SceneObject* made = car(R"({"Extra/Counter.lapNumber": 12})",
                            R"(, "children": [{"name": "Extra", "components": [{"type": "Counter"}]}])");
    ASSERT_NE(made, nullptr);
    SceneObject& c = *made;
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    ASSERT_NE(c.findChild("Extra"), nullptr);
    EXPECT_EQ(c.findChild("Extra")->get<Counter>()->lapNumber, 12);
}

// A variant sets its copy of another template; an instance of the variant inside a third
// template sets it again, through both levels.
TEST_F(DataOverrides, VariantsAndNestedInstancesSetInTurn) {
    // The template's lapNumber of 3 becomes 4 in this variant, and the label and count are set as
    // well.
    ASSERT_TRUE(templates.addDocument(json::parse(R"({"object": {"instance": "Car", "name": "RedCar", "set": {
        "Body/Gauge.label": "red", "Body/Gauge.count": 1, "Body/Wheel_FL/Counter.lapNumber": 4}}})"),
                                      "red_car.json", "RedCar"));
    // Sets count again on top of the variant. The second override is wrong on purpose, since the
    // hub has no Counter, and must not keep the first from applying.
    ASSERT_TRUE(templates.addDocument(json::parse(R"({"object": {"name": "Garage", "children": [
        {"instance": "RedCar", "name": "Slot", "set": {"Body/Gauge.count": 2,
                                                       "Body/Wheel_FL/Hub/Counter": {"lapNumber": 1}}}]}})"),
                                      "garage.json", "Garage"));
    const SceneObject* garage = templates.find("Garage");
    ASSERT_NE(garage, nullptr);
    const auto errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u) << "Hub has no Counter";
    // The whole override key is one segment of the location, so the slashes inside it are written
    // as ~1, as in JSON Pointer. The line names garage.json, where the bad key stands, and not the
    // variant's file.
    EXPECT_EQ(errors[0],
              "garage.json: /object/children/0/set/Body~1Wheel_FL~1Hub~1Counter (object \"Slot\"): object \"Hub\" has "
              "no Counter component (it has none)");
    const SceneObject* body = garage->findChild("Slot/Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->get<Gauge>()->label, "red");
    // The outermost setting wins: 1 from the variant, then 2 from the garage. The label, which the
    // garage does not mention, stays "red".
    EXPECT_EQ(body->get<Gauge>()->count, 2);
    EXPECT_EQ(garage->findChild("Slot/Body/Wheel_FL")->get<Counter>()->lapNumber, 4);
    // The garage changed its own copy, so the variant still has 1.
    EXPECT_EQ(templates.find("RedCar")->findChild("Body")->get<Gauge>()->count, 1);
}

// Each bad override is one error line, exactly this one; the good override beside it applies.
TEST_F(DataOverrides, EachBadOverrideGivesOneExactLine) {
    // `sets` is one member without the outer braces, and `line` is the message without the
    // "case.json: " in front; the loop adds both.
    struct Case {
        const char* sets;
        const char* line;
    };
    // The location follows the form of the override: a misspelt field in a dotted key ends in
    // Body~1Gauge.sped, while one inside an object value adds a segment, Body~1Gauge/sped. A
    // suggestion appears where a known name is close, as "Body" is to "Bdy"; otherwise the line
    // may list what the object has.
    const Case cases[] = {
        {R"("Bdy/Gauge.speed": 1)",
         R"(/objects/0/set/Bdy~1Gauge.speed (object "Car_1"): no object "Bdy" under "Car_1" (did you mean "Body"?))"},
        {R"("Body/Wheel/Counter.lapNumber": 1)",
         R"(/objects/0/set/Body~1Wheel~1Counter.lapNumber (object "Car_1"): no object "Wheel" under "Car_1/Body")"},
        {R"("Body/Wheel_FL/Hub/Rim/active": false)",
         R"(/objects/0/set/Body~1Wheel_FL~1Hub~1Rim~1active (object "Car_1"): no object "Rim" under )"
         R"("Car_1/Body/Wheel_FL/Hub")"},
        {R"("Body/Counter.lapNumber": 1)",
         R"(/objects/0/set/Body~1Counter.lapNumber (object "Car_1"): object "Body" has no Counter component )"
         R"((it has Gauge))"},
        {R"("Body/Gauge[1].speed": 1)",
         R"(/objects/0/set/Body~1Gauge[1].speed (object "Car_1"): object "Body" has no Gauge[1] component )"
         R"((it has Gauge))"},
        {R"("Body/Gaueg.speed": 1)",
         R"(/objects/0/set/Body~1Gaueg.speed (object "Car_1"): unknown component type "Gaueg" (did you mean "Gauge"?))"},
        {R"("Body/Gauge.sped": 1)",
         R"(/objects/0/set/Body~1Gauge.sped (object "Car_1"): Gauge has no field "sped" (did you mean "speed"?))"},
        {R"("Body/Gauge": {"sped": 1})",
         R"(/objects/0/set/Body~1Gauge/sped (object "Car_1"): Gauge has no field "sped" (did you mean "speed"?))"},
        {R"("Body/Gauge.speed": "fast")",
         R"(/objects/0/set/Body~1Gauge.speed (object "Car_1"): expected a number, got "fast")"},
        {R"("Body/Gauge.enabled": 1)",
         R"(/objects/0/set/Body~1Gauge.enabled (object "Car_1"): expected true or false, got 1)"},
        {R"("postion": [0, 0, 0])",
         R"(/objects/0/set/postion (object "Car_1"): no property or component type "postion" (did you mean )"
         R"("position"?))"},
        {R"("Body/layer": 40)", R"(/objects/0/set/Body~1layer (object "Car_1"): expected a layer number 0..31, got 40)"},
        {R"("Body/Gauge[x].speed": 1)",
         R"(/objects/0/set/Body~1Gauge[x].speed (object "Car_1"): expected a property or Component.field, )"
         R"(Component[n].field or Component after the path, got "Gauge[x].speed")"},
        {R"("Body/": 1)",
         R"(/objects/0/set/Body~1 (object "Car_1"): the path ends in "/": name a property or a Component.field after it)"},
        {R"("Body//Gauge.speed": 1)",
         R"(/objects/0/set/Body~1~1Gauge.speed (object "Car_1"): an empty name in the path, under "Car_1/Body")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets);
        // Log and roots belong to the fixture and would build up over the cases: errors would add
        // together, and root() returns the first "Car_1", which would be the car of an earlier
        // case.
        log.clear();
        roots.clear();
        // A valid override goes beside the bad one; 8 differs from the template's 3, so its effect
        // can be seen.
        SceneObject* made = car(std::string("{") + c.sets + R"(, "Body/Wheel_FL/Counter.lapNumber": 8})");
        const auto errors = errorLines(log);
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors[0] + " / " + errors.back());
        EXPECT_EQ(errors[0], std::string("case.json: ") + c.line);
        // These two stop the test before a missing object is dereferenced.
        ASSERT_NE(made, nullptr);
        ASSERT_NE(made->findChild("Body/Wheel_FL"), nullptr);
        EXPECT_EQ(made->findChild("Body/Wheel_FL")->get<Counter>()->lapNumber, 8) << "the good override applies";
    }

    log.clear();
    roots.clear();
    // Here "set" is a number instead of an object, so there is no key to name and the location
    // ends at /set.
    car("3");
    const auto errors = errorLines(log);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              R"(case.json: /objects/0/set (object "Car_1"): expected overrides {"Child/Component.field": value, ...}, )"
              "got 3");
}

}  // namespace
}  // namespace tarmac::data_test
