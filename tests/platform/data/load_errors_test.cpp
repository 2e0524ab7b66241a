// Broken inputs: each gives exactly one error line that names the file, the place and what
// was expected; the rest of the file still loads and nothing crashes.
#include "data_fixture.hpp"

namespace tarmac::data_test {
namespace {

// Runs broken JSON through the three readers and checks what they leave in the log. The first test
// is a table: each row's text is parsed, passed to the reader its Reader value selects, and must
// give one error line holding the row's place and expected fragments. The next two tests check the
// result's error count and the summary line, and the last covers a file that cannot be opened and
// text that cannot be parsed. All of them read results through the fixture's log and roots, so the
// table clears both before each row.
enum class Reader { Scene, Template, SceneList };

// place and expected are matched as plain substrings, so a row may give just the tail of a path,
// such as "/fields/lapNumber". json is a std::string because scene() and its wrappers build most
// texts at run time; the other texts are literals and are not copied.
struct BrokenInput {
    const char* name;
    Reader reader;
    std::string json;
    const char* place;     // must appear in the error line, after the file name
    const char* expected;  // must appear in the error line
    bool keeperLoads;      // a sound object "Keeper" in the same file is still built
};

// A good object to check that the rest of the file survives.
constexpr const char* kKeeper = R"({"name": "Keeper", "components": [{"type": "Counter", "fields": {"lapNumber": 4}}]})";

// The object under test goes in at index 0 and Keeper at index 1, which is why the places below
// start with "/objects/0". The argument is pasted in as raw JSON, so "42" gives an array of a
// number and Keeper.
std::string scene(const std::string& object) { return R"({"objects": [)" + object + ", " + kKeeper + "]}"; }
// Takes the inside of the fields braces, without the braces themselves. The one component sits at
// index 0, so a bad field is reported under "/objects/0/components/0/fields/".
std::string gauge(const std::string& fields) {
    return scene(R"({"name": "Bad", "components": [{"type": "Gauge", "fields": {)" + fields + "}}]}");
}
std::string counter(const std::string& fields) {
    return scene(R"({"name": "Bad", "components": [{"type": "Counter", "fields": {)" + fields + "}}]}");
}

class DataLoadErrors : public DataFixture {};

// The count check is an ASSERT, so a row with no error line, or with several, ends the whole test;
// a wrong text in the line is an EXPECT and lets the later rows run.
TEST_F(DataLoadErrors, EachBrokenInputGivesOneClearLine) {
    const std::vector<BrokenInput> inputs = [] {
        std::vector<BrokenInput> v;
        // Only the JSON text is moved into the row. name, place and expected are stored as
        // pointers, so callers must pass strings that outlive the table, as literals do.
        auto add = [&](const char* name, Reader r, std::string text, const char* place, const char* expected, bool keeper) {
            v.push_back({name, r, std::move(text), place, expected, keeper});
        };
        // Column 16 is the second comma: two spaces, then {"name": "A", fills columns 3 to 15.
        // Nothing can be built from text that fails to parse, so no Keeper is expected.
        add("syntax error", Reader::Scene, "{\"objects\": [\n  {\"name\": \"A\",, }\n]}", "line 2, column 16",
            "syntax error", false);
        add("unknown component", Reader::Scene, scene(R"({"name": "Bad", "components": [{"type": "Countr"}]})"),
            "/objects/0/components/0/type (object \"Bad\")", "unknown component type \"Countr\" (did you mean \"Counter\"?)",
            true);
        add("unknown field", Reader::Scene, counter(R"("lapNumbr": 2)"),
            "/objects/0/components/0/fields/lapNumbr (object \"Bad\")", "Counter has no field \"lapNumbr\"", true);
        add("wrong value type", Reader::Scene, counter(R"("lapNumber": "three")"),
            "/objects/0/components/0/fields/lapNumber (object \"Bad\")", "expected an integer, got \"three\"", true);
        // 3000000000 is a sound JSON integer but lies above 2147483647, so it must be refused by
        // range and not wrapped.
        add("out-of-range int", Reader::Scene, counter(R"("lapNumber": 3000000000)"),
            "/objects/0/components/0/fields/lapNumber", "expected an integer in 32-bit range, got 3000000000", true);
        add("fractional int", Reader::Scene, counter(R"("lapNumber": 2.5)"), "/fields/lapNumber",
            "expected an integer, got 2.5", true);
        // Keeper exists but has no children, so the path fails at its second step and the message
        // names both the missing part and the parent searched.
        add("bad ref path", Reader::Scene, counter(R"("partner": {"ref": "Keeper/Wheel"})"),
            "/objects/0/components/0/fields/partner (object \"Bad\")",
            "reference \"Keeper/Wheel\" names no object: no object \"Wheel\" under \"Keeper\"", true);
        add("ref to an unknown root", Reader::Scene, counter(R"("partner": {"ref": "Nowhere"})"),
            "/fields/partner", "no root object named \"Nowhere\"", true);
        // The path itself resolves, to Bad, which holds just a Gauge; the error comes from the
        // field needing a Counter on the object found.
        add("ref lacks the component", Reader::Scene, gauge(R"("counter": {"ref": "Bad"})"),
            "/objects/0/components/0/fields/counter", "has no Counter component", true);
        add("missing template", Reader::Scene, scene(R"({"instance": "Bus", "name": "Bad"})"), "/objects/0/instance",
            "no template named \"Bus\"", true);
        add("missing template ref", Reader::Scene, counter(R"("partner": {"template": "Cra"})"), "/fields/partner",
            "no template named \"Cra\" (did you mean \"Car\"?)", true);
        add("missing asset", Reader::Scene, gauge(R"("mesh": {"asset": "MissingRock"})"),
            "/objects/0/components/0/fields/mesh", "no Mesh asset named \"MissingRock\"", true);
        // The first lane is sound, so the place must carry index 1, counted from zero, and then
        // the field inside that element.
        add("bad struct element in a list", Reader::Scene, gauge(R"("lanes": [{"id": 1}, {"width": "wide"}])"),
            "/objects/0/components/0/fields/lanes/1/width", "expected a number, got \"wide\"", true);
        add("unknown struct field", Reader::Scene, gauge(R"("lanes": [{"widht": 2}])"), "/fields/lanes/0/widht",
            "no field \"widht\" here (did you mean \"width\"?)", true);
        // The number 1 must not pass as true; the sound element before it puts the place at index
        // 1.
        add("bad bool in a list", Reader::Scene, gauge(R"("flags": [true, 1])"), "/fields/flags/1",
            "expected true or false, got 1", true);
        add("unknown enum name", Reader::Scene, gauge(R"("mode": "Fsat")"), "/fields/mode",
            "expected one of Off, Slow, Fast (did you mean \"Fast\"?), got \"Fsat\"", true);
        add("bad colour", Reader::Scene, gauge(R"("tint": "#12345")"), "/fields/tint", "got \"#12345\"", true);
        add("short vector", Reader::Scene, gauge(R"("target": [1, 2])"), "/fields/target", "expected [x, y, z], got [1,2]",
            true);
        // Layers run from 0 to 31, so 32 is the first value past the end. The place is the mask
        // field as a whole, not the entry in its list.
        add("bad layer in a mask", Reader::Scene, gauge(R"("mask": {"layers": [32]})"), "/fields/mask",
            "expected a layer mask", true);
        add("bad curve key", Reader::Scene, gauge(R"("response": {"keys": [[0, 1], [1]]})"),
            "/fields/response/keys/1", "expected [time, value]", true);
        add("unknown object key", Reader::Scene, scene(R"({"name": "Bad", "positon": [1, 2, 3]})"), "/objects/0/positon",
            "unknown key \"positon\" (did you mean \"position\"?)", true);
        add("layer out of range", Reader::Scene, scene(R"({"name": "Bad", "layer": 40})"), "/objects/0/layer",
            "expected a layer number 0..31, got 40", true);
        add("object is not an object", Reader::Scene, scene("42"), "/objects/0", "got 42", true);
        // "object" is the key a template document uses; a scene needs "objects". With no usable
        // part to point at, the message follows the file name directly.
        add("not a scene", Reader::Scene, R"({"object": {}})", "case.json: expected a scene", "{\"objects\": [...]}",
            false);
        // A template has one root object, so its reference paths start below that root: the search
        // for "Body" happens under "T", not among scene roots.
        add("bad template ref path", Reader::Template,
            R"({"object": {"name": "T", "components": [{"type": "Counter", "fields": {"partner": {"ref": "Body"}}}]}})",
            "/object/components/0/fields/partner (object \"T\")", "no object \"Body\" under \"T\"", false);
        add("Menu not at index 1", Reader::SceneList, R"({"scenes": ["Start", "Garage", "Menu"]})", "/scenes/1",
            "build index 1 must be the main menu \"Menu\", found \"Garage\"", false);
        add("scene list too short", Reader::SceneList, R"({"scenes": ["Start"]})", "/scenes",
            "\"Menu\" at index 1", false);
        // Menu is at index 1 as required, so the repeated Start at index 2 is the sole error.
        add("duplicate scene", Reader::SceneList, R"({"scenes": ["Start", "Menu", "Start"]})", "/scenes/2",
            "already listed at build index 0", false);
        add("bad scene entry", Reader::SceneList, R"({"scenes": ["Start", "Menu", {"name": "X", "fiel": "x.json"}]})",
            "/scenes/2/fiel", "unknown key", false);
        return v;
    }();

    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        // Without these two clears, error lines would add up from row to row, and root("Keeper")
        // could find the object built by an earlier row.
        log.clear();
        roots.clear();
        const char* label = input.reader == Reader::SceneList ? "build.json" : "case.json";
        // A syntax error is logged by parseJson itself and leaves document empty; the readers are
        // then skipped and add no second line.
        auto document = parseJson(input.json, label, log);
        switch (input.reader) {
            case Reader::Scene:
                if (document) SceneReader(log, registry, &assets, &templates).readScene(*document, label, roots);
                break;
            case Reader::Template:
                if (document) SceneReader(log, registry, &assets, &templates).readTemplate(*document, label, "T");
                break;
            case Reader::SceneList:
                if (document) SceneList::read(*document, label, log);
                break;
        }
        const auto errors = errorLines(log);
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? std::string("no error") : errors[0] + " / " + errors.back());
        const std::string& line = errors[0];
        // rfind with start position 0 can match only at the very beginning, so this tests that the
        // line starts with the file label.
        EXPECT_EQ(line.rfind(std::string(label) + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(input.place), std::string::npos) << line;
        EXPECT_NE(line.find(input.expected), std::string::npos) << line;
        if (input.keeperLoads) {
            SceneObject* keeper = root("Keeper");
            ASSERT_NE(keeper, nullptr);
            ASSERT_NE(keeper->get<Counter>(), nullptr);
            // Keeper's 4 differs from the 3 that a Counter keeps when its lapNumber is unreadable,
            // so this shows the value was really read.
            EXPECT_EQ(keeper->get<Counter>()->lapNumber, 4);
        }
    }
}

// The bad field comes first and a good one follows in the same component, so the reader must carry
// on past the failure. ok stays true although errors is 1.
TEST_F(DataLoadErrors, ABadValueKeepsTheDefaultAndTheRestOfTheComponent) {
    const auto result = readScene(counter(R"("lapNumber": "three", "partner": {"ref": "Keeper"})"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.errors, 1);
    const Counter* c = root("Bad")->get<Counter>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->lapNumber, 3);
    // Keeper stands after Bad in the array, so this also covers a reference to an object that
    // comes later in the file.
    EXPECT_EQ(c->partner.get(), root("Keeper"));
    EXPECT_TRUE(log.contains("case.json: loaded with 1 error; the rest was kept"));
}

// Three different faults in one component: a wrong value type, an unknown field, and a number
// where a reference belongs. Each must be counted, and the summary turns to the plural.
TEST_F(DataLoadErrors, ErrorsAreCountedAndSummarised) {
    const auto result = readScene(counter(R"("lapNumber": "three", "nope": 1, "partner": 7)"));
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.errors, 3);
    // Three lines for three errors: the summary checked next is not among the lines errorLines
    // returns.
    EXPECT_EQ(errorLines(log).size(), 3u);
    EXPECT_TRUE(log.contains("case.json: loaded with 3 errors; the rest was kept"));
}

TEST_F(DataLoadErrors, MissingAndUnreadableFiles) {
    EXPECT_FALSE(readJsonFile(fixturesDir() / "scenes/none.json", "scenes/none.json", log));
    EXPECT_EQ(errorLines(log).size(), 1u);
    EXPECT_TRUE(log.contains("scenes/none.json: cannot open"));
    log.clear();
    // Empty text is a syntax error at the very first position, not an empty document.
    EXPECT_FALSE(parseJson("", "empty.json", log));
    EXPECT_TRUE(log.contains("empty.json: line 1, column 1"));
}

}  // namespace
}  // namespace tarmac::data_test
