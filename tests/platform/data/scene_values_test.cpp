// A scene file sets every kind of field; each accepted form of a value reads as meant.
#include <cmath>
#include <functional>
#include <limits>

#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

class DataSceneValues : public DataFixture {
protected:
    // A failed ASSERT_TRUE returns from this helper alone, so the calling test carries on. A test
    // that uses it must check the size of roots before indexing, as the menu test does.
    void loadMenu() {
        DataSceneSource source(fixturesDir(), SceneList::load(fixturesDir() / "build.json", "build.json", log), log,
                               registry, assets, templates, generators);
        ASSERT_TRUE(source.buildScene("Menu", roots));
    }
    SceneGenerators generators;
};

// Works one component at a time so that a failure names the channel. The tolerance is needed
// because fractions such as 128 / 255 have no exact float form.
void expectNear(Vec4 a, Vec4 b) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << "component " << i;
}
// A quaternion and its negation stand for the same rotation, so the sign of the dot product is
// dropped. Both inputs must be unit length, or the product says nothing about the angle. The
// tolerance applies to the cosine of half the angle between them: 1e-5 lets through a difference
// of roughly half a degree.
void expectSameRotation(Quat a, Quat b) { EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f); }

TEST_F(DataSceneValues, MenuSceneLoadsEveryKindOfValue) {
    loadMenu();
    // The streamed message is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(errorLines(log).empty()) << errorLines(log).front();
    ASSERT_EQ(roots.size(), 2u);
    SceneObject* canvas = root("Canvas_MainMenu");
    SceneObject* manager = root("Game_Manager");
    ASSERT_TRUE(canvas && manager);

    EXPECT_EQ(canvas->tag(), "Menu");
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->transform().localPosition(), Vec3(1, 2, 3));
    expectSameRotation(canvas->transform().localRotation(), quatFromEuler({0, 90, 0}));
    EXPECT_EQ(canvas->transform().localScale(), Vec3(2, 2, 2));
    SceneObject* page = canvas->findChild("Page5");
    // The path starts below the canvas and steps through Page5, which is checked as inactive just
    // after. The lookup must therefore not skip inactive objects.
    SceneObject* text = canvas->findChild("Page5/Txt_Lap");
    ASSERT_TRUE(page && text);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(text->tag(), "Label");
    EXPECT_EQ(manager->tag(), "Untagged");
    // 90 degrees about z turns right into up.
    const Vec3 turned = manager->transform().localRotation() * kRight;
    EXPECT_NEAR(turned.y, 1.0f, 1e-5f);

    auto* g = canvas->get<Gauge>();
    auto* c = manager->get<Counter>();
    ASSERT_TRUE(g && c);
    EXPECT_TRUE(g->flag);
    EXPECT_EQ(g->count, -7);
    EXPECT_FLOAT_EQ(g->speed, 2.5f);
    EXPECT_EQ(g->label, "Lap");
    EXPECT_EQ(g->offset, Vec2(1, -1));
    EXPECT_EQ(g->target, Vec3(1, 2, 3));
    // Colour bytes are divided by 255, so 128 becomes about 0.50196. Comparing with 0.5 would fail
    // at this tolerance.
    expectNear(g->tint, {1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f});
    expectSameRotation(g->turn, quatFromEuler({0, 90, 0}));
    ASSERT_EQ(g->response.keys().size(), 2u);
    EXPECT_FLOAT_EQ(g->response.evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(g->response.keys()[1].inTangent, 0.5f);
    // JSON has no literal for infinity, so this tangent has to arrive through a form that the
    // loader interprets itself.
    EXPECT_TRUE(std::isinf(g->response.keys()[1].outTangent));
    // Layers are bit positions: 0, 3 and 31 give 1 + 8 + 2147483648 = 2147483657. The shifts use
    // 1u because bit 31 is the sign bit of an int.
    EXPECT_EQ(g->mask.value, (1u << 0) | (1u << 3) | (1u << 31));
    EXPECT_EQ(g->mode, DriveMode::Fast);
    EXPECT_EQ(g->counter.get(), c) << "forward reference to a component";
    EXPECT_EQ(g->marker.get(), text) << "path through an inactive object";
    ASSERT_TRUE(g->mesh);
    EXPECT_EQ(g->mesh->name, "Cube");
    // This compares pointers. Equal names alone would also pass if the loader had made a second
    // mesh.
    EXPECT_EQ(g->mesh, assets.find<TestMesh>("Cube")) << "assets are shared";

    ASSERT_EQ(g->lanes.size(), 2u);
    EXPECT_EQ(g->lanes[0].id, 1);
    EXPECT_FLOAT_EQ(g->lanes[0].width, 3.5f);
    EXPECT_EQ(g->lanes[0].label, "inner");
    EXPECT_EQ(g->lanes[0].marker.get(), manager);
    EXPECT_EQ(g->lanes[0].slots, (std::vector<int>{1, 2}));
    EXPECT_EQ(g->lanes[1].id, 2);
    EXPECT_FLOAT_EQ(g->lanes[1].width, 1.0f) << "unset struct fields keep their defaults";
    EXPECT_FALSE(g->lanes[1].marker);
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, which
    // makes it a case of its own next to the other lists.
    EXPECT_EQ(g->flags, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(g->items.size(), 3u);
    EXPECT_EQ(g->items[0].get(), canvas);
    // An empty reference keeps its place in the list, so the entry after it stays at index 2.
    EXPECT_FALSE(g->items[1]);
    // The reference leads to the template itself, not to a copy placed in the scene.
    EXPECT_EQ(g->items[2].get(), templates.find("Car"));
    EXPECT_EQ(g->modes, (std::vector<DriveMode>{DriveMode::Slow, DriveMode::Off}));

    EXPECT_FALSE(c->enabled());
    EXPECT_EQ(c->lapNumber, 5);
    EXPECT_EQ(c->partner.get(), canvas);
    for (const auto& r : roots) EXPECT_TRUE(r->isTemplate()) << "built objects are not alive yet";
}

// One row of the table below: json is pasted unquoted after the field name, so a string value has
// to bring its own escaped quotes.
struct ValueForm {
    const char* field;
    const char* json;
    std::function<void(const Gauge&)> check;
};

TEST_F(DataSceneValues, AcceptedValueForms) {
    // Half the square root of two is both the sine and the cosine of 45 degrees, the half angle of
    // a 90 degree turn. Quat takes w first, so Quat(h, 0, h, 0) is that turn about y, while the
    // JSON form names its parts. The row with y = 2 and w = 2 has length 2.828, and 2 / 2.828 =
    // 0.7071, so it must be normalised to match.
    const float h = std::sqrt(0.5f);
    // Rows pair a JSON form with its expected result. In "#336699" the byte 0x33 is 51, and 51 /
    // 255 = 0.2, with alpha filled in as 1. A mask of -1 and one of 4294967295 are the same 32 set
    // bits, so both must mean all layers. The lambdas that capture h by reference are called while
    // h is still in scope.
    const ValueForm forms[] = {
        {"tint", "\"#336699\"", [](const Gauge& g) { expectNear(g.tint, {0.2f, 0.4f, 0.6f, 1.0f}); }},
        {"tint", "[0.1, 0.2, 0.3, 0.4]", [](const Gauge& g) { expectNear(g.tint, {0.1f, 0.2f, 0.3f, 0.4f}); }},
        {"turn", "{\"x\": 0, \"y\": 0.7071068, \"z\": 0, \"w\": 0.7071068}",
         [&](const Gauge& g) { expectSameRotation(g.turn, Quat(h, 0, h, 0)); }},
        {"turn", "{\"x\": 0, \"y\": 2, \"z\": 0, \"w\": 2}",
         [&](const Gauge& g) { expectSameRotation(g.turn, Quat(h, 0, h, 0)); }},
        {"mask", "5", [](const Gauge& g) { EXPECT_EQ(g.mask.value, 5u); }},
        {"mask", "-1", [](const Gauge& g) { EXPECT_EQ(g.mask, LayerMask::all()); }},
        {"mask", "4294967295", [](const Gauge& g) { EXPECT_EQ(g.mask, LayerMask::all()); }},
        {"mask", "{\"layers\": []}", [](const Gauge& g) { EXPECT_EQ(g.mask.value, 0u); }},
        {"mode", "1", [](const Gauge& g) { EXPECT_EQ(g.mode, DriveMode::Slow); }},
        {"count", "4.0", [](const Gauge& g) { EXPECT_EQ(g.count, 4); }},
        {"count", "-2147483648", [](const Gauge& g) { EXPECT_EQ(g.count, std::numeric_limits<int>::min()); }},
        {"speed", "3", [](const Gauge& g) { EXPECT_FLOAT_EQ(g.speed, 3.0f); }},
        {"mesh", "\"Sphere\"", [](const Gauge& g) { ASSERT_TRUE(g.mesh); EXPECT_EQ(g.mesh->name, "Sphere"); }},
        {"mesh", "null", [](const Gauge& g) { EXPECT_FALSE(g.mesh); }},
        {"marker", "null", [](const Gauge& g) { EXPECT_FALSE(g.marker); }},
        {"response", "{\"keys\": [[2, 1], [0, 3]]}",
         [](const Gauge& g) {
             // Guards the index on the next line. It leaves just this lambda, and the loop moves
             // on to the following row.
             ASSERT_EQ(g.response.keys().size(), 2u);
             EXPECT_FLOAT_EQ(g.response.keys()[0].time, 0.0f) << "keys are sorted";
         }},
        {"response", "{\"keys\": []}", [](const Gauge& g) { EXPECT_TRUE(g.response.empty()); }},
        {"lanes", "[]", [](const Gauge& g) { EXPECT_TRUE(g.lanes.empty()); }},
    };
    for (const auto& form : forms) {
        SCOPED_TRACE(std::string(form.field) + " = " + form.json);
        // The fixture's log and roots are shared by all the rows. Without clearing them, errors or
        // objects from the previous row could be taken for this one's.
        log.clear();
        roots.clear();
        // The raw string stops right after the opening quote of the field name, and the next piece
        // closes it. The row for count and 4.0 ends up as "fields": {"count": 4.0}.
        const std::string text = std::string(R"({"objects": [{"name": "O", "components": [{"type": "Gauge", "fields": {")") +
                                 form.field + "\": " + form.json + "}}]}]}";
        const auto result = readScene(text);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.errors, 0) << (errorLines(log).empty() ? "" : errorLines(log).front());
        ASSERT_EQ(roots.size(), 1u);
        const Gauge* g = roots[0]->get<Gauge>();
        ASSERT_NE(g, nullptr);
        form.check(*g);
    }
}

// An empty JSON object is valid input, not an error: it yields an active object with a fallback
// name and no components.
TEST_F(DataSceneValues, ObjectWithoutNameOrComponentsIsADefaultObject) {
    const auto result = readScene(R"({"objects": [{}]})");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.errors, 0);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "GameObject");
    EXPECT_TRUE(roots[0]->activeSelf());
    EXPECT_TRUE(roots[0]->components().empty());
}

}  // namespace
}  // namespace tarmac::data_test
