// Scenes, templates and data files: loading by index and name, surviving objects, asynchronous loads,
// template copies with internal references, and data errors that name file, line and column.
#include <gmock/gmock.h>

#include "engine/core/ComponentBinder.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/data/DataParser.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Loads scenes, templates and JSON written in the tests into a running engine and checks the
// resulting objects and error messages. Loads requested through SceneManager take effect in a
// later Step, while ObjectBuilder builds from text at once. Probe carries most kinds of bound
// field, and its Awake appends its label to g_awake, so tests can tell which objects woke and in
// what order. That list outlives a single test, so SetUp clears it, after registering the
// component and enum names that the data refers to.
std::vector<std::string> g_awake;

// Awake reads label and survive, so the fields have to be filled in from the data before the
// component wakes.
class Probe : public Component {
public:
    // Data may give a value by name or by number, so the order here must match the list registered
    // in SetUp: 1 is Fast in both.
    enum class Mode { Slow, Fast, Loop };
    std::string label;
    Mode mode = Mode::Slow;
    int count = 0;
    float speed = 0;
    bool survive = false;
    Vector3 offset;
    Color tint;
    Ref<GameObject> friendObject;
    std::vector<Ref<GameObject>> others;
    int pinged = 0;

    void Awake() override {
        g_awake.push_back(label);
        if (survive) Object::DontDestroyOnLoad(gameObject());
    }
    void Ping() { ++pinged; }
    // These are the names data files must spell, and they may differ from the members: friend is a
    // C++ keyword, so that member is friendObject. pinged has no name here, so data can't set it.
    static void Bind(ComponentBinder<Probe>& b) {
        b.Field("label", &Probe::label);
        b.Field("count", &Probe::count);
        b.Field("speed", &Probe::speed);
        b.Field("survive", &Probe::survive);
        b.Field("offset", &Probe::offset);
        b.Field("tint", &Probe::tint);
        b.Field("friend", &Probe::friendObject);
        b.Field("others", &Probe::others);
        b.Field("mode", &Probe::mode);
        b.Message("Ping", &Probe::Ping);
    }
};

class Curved : public Component {
public:
    AnimationCurve curve;
    static void Bind(ComponentBinder<Curved>& b) { b.Field("curve", &Curved::curve); }
};

// A second receiver of Ping next to Probe. It has no bound fields, so other tests use it as a
// plain component to run a routine on or to add to an instance.
class Echo : public Component {
public:
    int pinged = 0;
    void Ping() { ++pinged; }
    static void Bind(ComponentBinder<Echo>& b) { b.Message("Ping", &Echo::Ping); }
};

class DataTest : public test::EngineFixture {
protected:
    std::string AssetsDir() const override { return DATA_TEST_ASSETS; }
    // The names have to be registered before a test builds anything, since data that uses an
    // unknown component type is an error.
    void SetUp() override {
        EngineFixture::SetUp();
        ComponentTypes::Register<Probe>("Probe");
        ComponentTypes::Register<Echo>("Echo");
        ComponentTypes::Register<Curved>("Curved");
        EnumNames::Register<Probe::Mode>("Probe.Mode", {"Slow", "Fast", "Loop"});
        g_awake.clear();
    }
    Ref<Probe> ProbeOn(const std::string& name) {
        auto g = GameObject::Find(name);
        return g ? g->GetComponent<Probe>() : Ref<Probe>();
    }
};

TEST_F(DataTest, LoadTakesEffectAtTheEndOfTheFrameAndRaisesSceneLoaded) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add(
        [&](Scene& s) { loaded.push_back(s.name() + "#" + std::to_string(s.buildIndex())); });
    // True means that the request was accepted. Nothing of the new scene exists until the Step
    // below, so Board can't be found yet.
    ASSERT_TRUE(SceneManager::LoadScene(1));
    EXPECT_FALSE(GameObject::Find("Board"));
    Step();
    EXPECT_THAT(loaded, ::testing::ElementsAre("Second#1"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    auto board = ProbeOn("Board");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->count, 3);
    EXPECT_FLOAT_EQ(board->speed, 1.5f);
    EXPECT_EQ(board->offset, Vector3(1, 2, 3));
    EXPECT_EQ(board->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(board->friendObject, GameObject::Find("Piece"));
    ASSERT_EQ(board->others.size(), 2u);
    EXPECT_EQ(board->others[0], board->gameObject());
    EXPECT_FALSE(board->others[1]);
    EXPECT_EQ(GameObject::FindWithTag("Player"), board->gameObject());
}

TEST_F(DataTest, SurvivingObjectsOutliveTheNextLoadOthersAreTornDown) {
    SceneManager::LoadScene("First");
    Step();
    auto keeper = GameObject::Find("Keeper");
    auto local = GameObject::Find("Local");
    ASSERT_TRUE(keeper && local);
    SceneManager::LoadScene("Second");
    Step();
    EXPECT_TRUE(keeper);
    EXPECT_FALSE(local);
    EXPECT_EQ(keeper->scene(), engine().surviveScene());
    // Finding looks at the survive scene first, then the active one.
    EXPECT_TRUE(GameObject::Find("Board"));
}

TEST_F(DataTest, AsyncLoadFinishesOnALaterFrameAndCanBeAwaited) {
    auto host = Make("Host")->AddComponent<Echo>();
    // The routine runs on host, and the load it waits for tears down the active scene. Without
    // this call host would go with it, as Local does in the test above.
    Object::DontDestroyOnLoad(host->gameObject());
    Step();
    bool resumed = false;
    // The flag is a parameter because a coroutine keeps its parameters, here the reference, in its
    // own frame, while captures stay in the lambda object, which is destroyed at the end of this
    // statement. With a capture, the code after a co_await would read a dead closure.
    host->StartRoutine([](bool& r) -> Routine {
        co_await NextFrame();  // ask from inside a frame
        auto op = SceneManager::LoadSceneAsync("Second");
        co_await op;
        // Records whether Board exists at the moment of resuming, so a routine that resumed before
        // the new scene was in place would fail the test.
        r = GameObject::Find("Board") != nullptr;
    }(resumed));
    Step();
    EXPECT_FALSE(GameObject::Find("Board"));
    Step(2);
    EXPECT_TRUE(resumed);
}

TEST_F(DataTest, CanLoadKnowsTheBuildList) {
    EXPECT_TRUE(SceneManager::CanLoad(0));
    EXPECT_TRUE(SceneManager::CanLoad(1));
    EXPECT_FALSE(SceneManager::CanLoad(2));  // listed, but there is no file
    EXPECT_FALSE(SceneManager::CanLoad(3));
    EXPECT_FALSE(SceneManager::CanLoad(-1));
    EXPECT_FALSE(SceneManager::LoadScene(7));
    EXPECT_TRUE(Logged("couldn't be loaded"));
}

TEST_F(DataTest, TemplatesStayDormantAndCopiesRemapInternalReferences) {
    auto tpl = Resources::LoadTemplate("prefabs/Pair");
    ASSERT_TRUE(tpl);
    EXPECT_TRUE(g_awake.empty());  // a stored template never wakes
    EXPECT_FALSE(GameObject::Find("Pair"));

    auto a = Instantiate(*tpl);
    auto b = Instantiate(*tpl);
    EXPECT_EQ(a->name(), "Pair(Clone)");
    EXPECT_EQ(g_awake, std::vector<std::string>({"pair", "pair"}));  // the inactive child stays dormant
    auto pa = a->GetComponent<Probe>();
    auto otherA = a->transform()->Find("Other")->gameObject();
    // The reference must lead to this copy's own Other. If it led to the stored template or to the
    // second copy, the instances would act on each other's objects.
    EXPECT_EQ(pa->friendObject, Ref<GameObject>(otherA));
    EXPECT_NE(pa->friendObject, b->GetComponent<Probe>()->friendObject);
    auto dormant = otherA->GetComponent<Probe>();
    EXPECT_EQ(dormant->friendObject, a);
    // Awake was put off while the object was inactive. Activating it runs Awake at once, with no
    // Step in between.
    otherA->SetActive(true);
    EXPECT_EQ(g_awake.back(), "dormant");
}

TEST_F(DataTest, TemplateInstancesInsideScenes) {
    SceneManager::LoadScene(1);
    Step();
    auto pair = GameObject::Find("PairInScene");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->transform()->position(), Vector3(5, 0, 0));
    EXPECT_EQ(pair->GetComponent<Probe>()->friendObject->name(), "Other");
    EXPECT_NE(pair->GetComponent<Probe>()->friendObject->transform()->parent(), nullptr);
}

TEST_F(DataTest, SendMessageReachesEveryComponentThatAnswersInOrder) {
    auto g = Make("G");
    auto p = g->AddComponent<Probe>();
    auto e = g->AddComponent<Echo>();
    // The return value counts the components that answered: Probe and Echo make 2, and a name that
    // neither has bound gives 0.
    EXPECT_EQ(g->SendMessage("Ping"), 2);
    EXPECT_EQ(g->SendMessage("Nobody"), 0);
    EXPECT_EQ(p->pinged, 1);
    EXPECT_EQ(e->pinged, 1);
}

// The line is counted from 1 and matched as "bad.scene:<line>:", so the column is left open. The
// \n characters inside text decide which line the fault falls on.
struct BadCase {
    const char* name;
    const char* text;
    const char* message;  // expected in the error, after "bad.scene:<line>:<col>: "
    int line;
};

class DataErrorTest : public DataTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DataErrorTest, ReportsFileLineAndColumnAndBuildsNothing) {
    const BadCase& c = GetParam();
    std::vector<std::string> errors;
    Scene* scene = engine().activeScene();
    bool ok = ObjectBuilder::BuildSceneFromText(c.text, "bad.scene", *scene, &errors);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr(c.message));
    EXPECT_THAT(errors[0], HasSubstr("bad.scene:" + std::to_string(c.line) + ":"));
    // A frame is run before counting, so that objects or Awake calls left pending by a failed
    // build would show up here.
    Step();
    EXPECT_EQ(scene->rootCount(), 0);
    EXPECT_TRUE(g_awake.empty());
    EXPECT_TRUE(Logged("bad.scene:"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataErrorTest,
    ::testing::Values(
        BadCase{"UnknownComponent",
                "{\"objects\": [\n {\"name\": \"A\", \"components\": [{\"type\": \"Nope\"}]}]}",
                "unknown component 'Nope'", 2},
        BadCase{"UnknownField",
                "{\"objects\": [\n {\"components\": [\n  {\"type\": \"Probe\", \"fields\": {\"lable\": "
                "\"x\"}}]}]}",
                "unknown field 'lable' of Probe", 3},
        BadCase{"WrongType",
                "{\"objects\": [{\"components\": [{\"type\": \"Probe\",\n \"fields\": {\"count\": "
                "\"three\"}}]}]}",
                "expected a number, found a string", 2},
        BadCase{"NotAnInteger",
                "{\"objects\": [{\"components\": [{\"type\": \"Probe\", \"fields\": {\"count\": 1.5}}]}]}",
                "expected an integer", 1},
        BadCase{"DanglingReference",
                "{\"objects\": [{\"components\": [{\"type\": \"Probe\", \"fields\":\n {\"friend\": {\"ref\": "
                "\"ghost\"}}}]}]}",
                "dangling reference 'ghost'", 2},
        BadCase{"Syntax", "{\"objects\": [\n {\"name\": \"A\",, }]}", "expected a member name", 2},
        BadCase{"DuplicateId", "{\"objects\": [{\"id\": \"a\"},\n {\"id\": \"a\"}]}", "id 'a' given twice",
                2},
        BadCase{"UnknownMember", "{\"objects\": [{\"nmae\": \"A\"}]}", "unknown object member 'nmae'", 1},
        BadCase{
            "UnknownEnumName",
            "{\"objects\": [{\"components\": [{\"type\": \"Probe\",\n \"fields\": {\"mode\": \"Sloww\"}}]}]}",
            "no value 'Sloww' in Probe.Mode (one of: Slow, Fast, Loop)", 2},
        BadCase{"OverridePathNamesNothing",
                "{\"objects\": [{\"template\": \"prefabs/Card\", \"overrides\": {\n \"Face/Mrak\": {}}}]}",
                "no object 'Face/Mrak' in template 'prefabs/Card'", 2},
        BadCase{"OverrideOfTheRoot",
                "{\"objects\": [{\"template\": \"prefabs/Card\", \"overrides\": {\n \"\": {}}}]}",
                "an override needs a path below the root", 2},
        BadCase{"OverrideUnknownField",
                "{\"objects\": [{\"template\": \"prefabs/Card\", \"overrides\": {\"Face\": {\"components\": "
                "[\n {\"type\": \"Probe\", \"fields\": {\"lable\": \"x\"}}]}}}]}",
                "unknown field 'lable' of Probe", 2},
        BadCase{
            "OverrideWrongType",
            "{\"objects\": [{\"template\": \"prefabs/Card\", \"overrides\": {\"Face/Mark\": {\"components\": "
            "[{\"type\": \"Probe\",\n \"fields\": {\"count\": true}}]}}}]}",
            "expected a number, found a boolean", 2},
        BadCase{"OverrideUnknownMember",
                "{\"objects\": [{\"template\": \"prefabs/Card\", \"overrides\": {\"Face\": {\n \"template\": "
                "\"prefabs/Pair\"}}}]}",
                "unknown override member 'template'", 2},
        BadCase{
            "OverrideIdTakenTwice",
            "{\"objects\": [{\"id\": \"face\"}, {\"template\": \"prefabs/Card\", \"overrides\": {\"Face\": "
            "{\n \"id\": \"face\"}}}]}",
            "id 'face' given twice", 2},
        BadCase{"UnknownParameter",
                "{\"objects\": [{\"template\": \"prefabs/Card\", \"set\": {\n \"tilte\": \"x\"}}]}",
                "template 'prefabs/Card' has no parameter 'tilte' (it has: count, title)", 2},
        BadCase{"ParameterWrongType",
                "{\"objects\": [{\"template\": \"prefabs/Card\", \"set\": {\"count\":\n \"two\"}}]}",
                "expected a number, found a string", 2},
        BadCase{"OverridesWithoutTemplate", "{\"objects\": [{\"name\": \"A\",\n \"overrides\": {}}]}",
                "'overrides' belongs to a template instance", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A template that contains itself, directly or through others, is a data error at the instance that
// closes the loop; the scene naming it fails to build.
TEST_F(DataTest, TemplatesThatContainThemselvesAreDataErrors) {
    struct Loop {
        const char* tpl;
        const char* error;  // the error at the instance that closes the loop
    };
    // For LoopA the error is placed in LoopB, whose reference back closes the loop. That reference
    // is spelled 'prefabs/./LoopA' while the chain shows 'prefabs/LoopA', so the two spellings
    // must be recognised as one template, or the loop would go unnoticed on its first round.
    const Loop loops[] = {
        {"prefabs/Self",
         "prefabs/Self.prefab:4:31: template 'prefabs/Self' contains itself "
         "(prefabs/Self -> prefabs/Self)"},
        {"prefabs/LoopA",
         "prefabs/LoopB.prefab:6:20: template 'prefabs/./LoopA' contains itself "
         "(prefabs/LoopA -> prefabs/LoopB -> prefabs/LoopA)"},
        // Through an override that adds a child instance inside another template.
        {"prefabs/Overrider",
         "prefabs/Overrider.prefab:5:20: template 'prefabs/Overrider' contains itself "
         "(prefabs/Overrider -> prefabs/Overrider)"},
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.tpl);
        // The log is cleared for each round so that Logged can't match a message left by an
        // earlier loop.
        ClearLog();
        std::vector<std::string> errors;
        std::string text = std::string("{\"objects\": [{\"template\": \"") + loop.tpl + "\"}]}";
        EXPECT_FALSE(ObjectBuilder::BuildSceneFromText(text, "loop.scene", *engine().activeScene(), &errors));
        EXPECT_TRUE(Logged(loop.error));
        ASSERT_EQ(errors.size(), 1u);
        // Column 27 is the opening quote of the template path. The text before it takes 26
        // characters whatever the path is, so one expectation fits the three loops.
        EXPECT_THAT(errors[0], HasSubstr("loop.scene:1:27: cannot load template"));
        Step();
        EXPECT_EQ(engine().activeScene()->rootCount(), 0);
    }
}

TEST_F(DataTest, ResourcePathsStayInsideTheAssetsFolder) {
    // Two ways to leave the folder are tried, climbing with .. and an absolute path, and both give
    // an empty result.
    EXPECT_FALSE(Resources::Load<TextAsset>("../DataTest"));
    EXPECT_FALSE(Resources::Load<TextAsset>("/etc/passwd"));
    EXPECT_TRUE(Logged("refused path"));
    auto text = Resources::Load<TextAsset>("build");
    ASSERT_TRUE(text);
    EXPECT_THAT(text->text, HasSubstr("scenes/First"));
    EXPECT_EQ(Resources::Load<TextAsset>("build"), text);  // cached
}

}  // namespace

namespace {
TEST_F(DataTest, UnloadUnusedAssetsDropsWhatNobodyHoldsOnTheNextFrame) {
    auto held = Resources::Load<TextAsset>("build");
    // The test keeps only a weak pointer, and the temporary strong one is gone at the end of this
    // statement. A shared_ptr here would count as a holder and keep the asset loaded.
    std::weak_ptr<TextAsset> unused = Resources::Load<TextAsset>("scenes/First.scene");
    EXPECT_FALSE(unused.expired());  // the cache keeps it
    auto op = SceneManager::UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(Resources::Load<TextAsset>("build"), held);
}
}  // namespace

namespace {
TEST_F(DataTest, CurveFieldsInEveryForm) {
    const char* scene = R"({"objects": [
        {"name": "Plain", "components": [{"type": "Curved", "fields": {"curve": [[0, 0], [2, 10]]}}]},
        {"name": "Step", "components": [{"type": "Curved", "fields": {"curve": {"keys": [[0, 1], [1, 2]], "interpolation": "step"}}}]},
        {"name": "Tangents", "components": [{"type": "Curved", "fields": {"curve": {"keys": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1}]}}}]}
    ]})";
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(scene, "curves.scene", *engine().activeScene()));
    // Returns a copy of the curve and uses what Find gives without a check, so it depends on the
    // ASSERT_TRUE above and on the object names in the scene text.
    auto curveOf = [](const char* name) { return GameObject::Find(name)->GetComponent<Curved>()->curve; };
    // The keys (0, 0) and (2, 10) give 5 halfway between them. In step form the earlier key's
    // value holds until the next key, so 0.99 still gives 1 and not 1.99.
    EXPECT_FLOAT_EQ(curveOf("Plain").Evaluate(1), 5);
    EXPECT_FLOAT_EQ(curveOf("Step").Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(curveOf("Tangents").Evaluate(0.5f), 0.5f);
    std::vector<std::string> errors;
    // The key times 1 and then 0 run backwards, which is reported as a data error; the keys aren't
    // sorted into order.
    EXPECT_FALSE(ObjectBuilder::BuildSceneFromText(
        R"({"objects": [{"components": [{"type": "Curved", "fields": {"curve": [[1, 0], [0, 1]]}}]}]})",
        "bad.scene", *engine().activeScene(), &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr("keys must be in time order"));
}
}  // namespace

TEST_F(DataTest, CheckingASceneWakesNothingAndLeavesNothingBehind) {
    std::vector<std::string> errors;
    EXPECT_TRUE(ObjectBuilder::CheckScene(std::string(DATA_TEST_ASSETS) + "/scenes/First.scene",
                                          "scenes/First.scene", &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(g_awake.empty());
    Step();
    EXPECT_FALSE(GameObject::Find("Keeper"));
    // The file can be read as data but has no "objects". With no member to point at, the error is
    // placed at the very start, 1:1. The errors list can be reused because the first check left it
    // empty.
    EXPECT_FALSE(
        ObjectBuilder::CheckScene(std::string(DATA_TEST_ASSETS) + "/build.json", "build.json", &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors.front(), ::testing::HasSubstr("build.json:1:1: a scene file needs \"objects\""));
}

namespace {

// An instance changes objects inside its template by path and by parameter, adds components and children,
// and names inner objects for the file's references; the stored template and other instances keep theirs.
TEST_F(DataTest, TemplateInstancesOverrideObjectsInsideTheirTemplate) {
    // On the first instance, title sets the label of Face, and count reaches the Probes of both
    // the root and Face, while the overrides address inner objects by path. The ids "changed" and
    // "face" are given so that Pointer, a separate object, can refer to them. Plain has only a new
    // name and shows what an instance looks like without the changes.
    const char* text = R"({"objects": [
      {"template": "prefabs/Card", "name": "Changed", "id": "changed", "set": {"title": "from set", "count": 7},
       "components": [{"type": "Echo"}],
       "overrides": {
         "Face": {"id": "face", "active": false, "children": [{"name": "Added"}]},
         "Face/Mark": {"position": [1, 2, 3], "components": [
           {"type": "Probe", "fields": {"label": "from override", "mode": "Loop", "tint": "#FF0000"}},
           {"type": "Curved"}]}}},
      {"template": "prefabs/Card", "name": "Plain"},
      {"name": "Pointer", "components": [{"type": "Probe", "fields": {"mode": 1, "friend": {"ref": "face"},
                                                                  "others": [{"ref": "changed"}]}}]}
    ]})";
    std::vector<std::string> errors;
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(text, "over.scene", *engine().activeScene(), &errors))
        << (errors.empty() ? "" : errors[0]);
    auto changed = GameObject::Find("Changed");
    ASSERT_TRUE(changed);
    EXPECT_TRUE(changed->GetComponent<Echo>());
    EXPECT_EQ(changed->GetComponent<Probe>()->count, 7);  // a parameter with two targets
    Transform* face = changed->transform()->Find("Face");
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->gameObject()->activeSelf());
    auto faceProbe = face->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(faceProbe->label, "from set");
    EXPECT_EQ(faceProbe->count, 7);
    EXPECT_NE(face->Find("Added"), nullptr);
    Transform* mark = face->Find("Mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(mark->gameObject()->GetComponents<Probe>().size(), 1u);  // changed in place, not added
    auto markProbe = mark->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(markProbe->label, "from override");
    EXPECT_EQ(markProbe->mode, Probe::Mode::Loop);
    EXPECT_EQ(markProbe->tint, Color(1, 0, 0, 1));
    // A component type that Mark lacks is added to it, whereas its existing Probe was matched by
    // type and altered.
    EXPECT_TRUE(mark->gameObject()->GetComponent<Curved>());
    // The template's own reference still points inside the copy.
    EXPECT_EQ(changed->GetComponent<Probe>()->friendObject, Ref<GameObject>(mark->gameObject()));

    auto pointer = GameObject::Find("Pointer")->GetComponent<Probe>();
    // The id "face" was given inside an override, yet it can be used by any object in the same
    // scene text.
    EXPECT_EQ(pointer->friendObject, Ref<GameObject>(face->gameObject()));
    ASSERT_EQ(pointer->others.size(), 1u);
    EXPECT_EQ(pointer->others[0], changed);
    EXPECT_EQ(pointer->mode, Probe::Mode::Fast);  // enums still read numbers

    auto plain = GameObject::Find("Plain");
    ASSERT_TRUE(plain);
    auto plainFace = plain->transform()->Find("Face")->gameObject();
    // The label "face" and the count 0 are what an instance has without "set", so the first
    // instance's values didn't leak into this one.
    EXPECT_EQ(plainFace->GetComponent<Probe>()->label, "face");
    EXPECT_EQ(plainFace->GetComponent<Probe>()->count, 0);
    EXPECT_EQ(plain->transform()->Find("Face")->Find("Added"), nullptr);
    auto stored = Resources::LoadTemplate("prefabs/Card");
    // One instance changed its own Mark to "from override", and the stored template must still
    // read "mark", or later copies would inherit the change.
    EXPECT_EQ(stored->transform()->Find("Face")->Find("Mark")->gameObject()->GetComponent<Probe>()->label,
              "mark");
}

// The data form of an instance (what levelcheck reads) carries the same changes.
TEST_F(DataTest, ExpandedTemplateInstancesCarryTheirChanges) {
    std::string error;
    auto doc = DataParser::Parse(R"({"template": "prefabs/Card", "id": "c", "set": {"title": "T"},
        "overrides": {"Face/Mark": {"id": "m2", "components": [{"type": "Probe", "fields": {"count": 3}}]}},
        "children": [{"name": "Extra"}]})",
                                 "x.scene", error);
    ASSERT_TRUE(doc) << error;
    // The result is again a data tree, with the template's content merged in. The instance gives
    // no name of its own, so the template's "Card" stays.
    const DataValue v = ObjectBuilder::ExpandTemplates(*doc);
    EXPECT_EQ(v.Get("name")->text, "Card");
    EXPECT_EQ(v.Get("id")->text, "c");  // the template's own id "card" gave way to the instance's
    const DataValue& children = *v.Get("children");
    // The template's Face comes first and the instance's Extra is appended after it, which is what
    // the fixed indexes below rely on.
    ASSERT_EQ(children.items.size(), 2u);
    EXPECT_EQ(children.items[1].Get("name")->text, "Extra");
    const DataValue& face = children.items[0];
    EXPECT_EQ(face.Get("components")->items[0].Get("fields")->Get("label")->text, "T");
    const DataValue& mark = face.Get("children")->items[0];
    EXPECT_EQ(mark.Get("id")->text, "m2");
    const DataValue& markFields = *mark.Get("components")->items[0].Get("fields");
    // Fields merge one by one: the override sets count to 3, and label, which it doesn't mention,
    // keeps the template's "mark". The Probe is matched by type, so there is still one component.
    EXPECT_EQ(markFields.Get("label")->text, "mark");
    EXPECT_EQ(markFields.Get("count")->number, 3);
    EXPECT_EQ(mark.Get("components")->items.size(), 1u);
}

// A template's parameter declarations are checked when it is built, at the template's own positions.
TEST_F(DataTest, BadParameterDeclarationsNameTheTemplateFile) {
    struct Bad {
        const char* parameters;
        const char* error;
    };
    // Columns count from 1. The declarations start at column 16, which puts the target's brace at
    // 22 and the value of its first member at 31; after "type": "Probe", the value of "field" is
    // at 49. A wrong value is reported at that value, a missing member at the target's brace.
    // Without a path the target is the root, here 'T'.
    const Bad cases[] = {
        {R"({"p": {"path": "Nope", "type": "Probe", "field": "label"}})",
         "card.prefab:1:31: no object 'Nope' in this template"},
        {R"({"p": {"type": "Echo", "field": "label"}})", "card.prefab:1:31: 'T' has no component 'Echo'"},
        {R"({"p": {"type": "Probe", "field": "lable"}})", "card.prefab:1:49: unknown field 'lable' of Probe"},
        {R"({"p": {"type": "Probe"}})",
         "card.prefab:1:22: a parameter target needs a \"type\" and a \"field\""},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.parameters);
        std::vector<std::string> errors;
        const std::string text = std::string(R"({"parameters": )") + c.parameters +
                                 R"(, "root": {"name": "T", "components": [{"type": "Probe"}]}})";
        EXPECT_FALSE(ObjectBuilder::BuildTemplateFromText(text, "card.prefab", &errors));
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], c.error);
    }
}

}  // namespace
