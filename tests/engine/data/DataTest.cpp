// Scenes, templates and data files: loading by index and name, surviving objects, asynchronous loads,
// template copies with internal references, and data errors that name file, line and column.
#include <gmock/gmock.h>

#include "engine/core/ComponentBinder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Checks how scene, template and resource files become live objects, and how errors in them are
// reported. DataTest registers the component types that the files name; tests then load by index,
// name or text, use Step to let deferred work happen, and look up results by object name. Probe
// covers many kinds of field and logs its label in g_awake when it wakes, which shows that fields
// are filled before Awake and which objects stay dormant. g_awake is global, so SetUp clears it
// for each test.
std::vector<std::string> g_awake;

class Probe : public Component {
public:
    std::string label;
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
    static void Bind(ComponentBinder<Probe>& b) {
        b.Field("label", &Probe::label);
        b.Field("count", &Probe::count);
        b.Field("speed", &Probe::speed);
        b.Field("survive", &Probe::survive);
        b.Field("offset", &Probe::offset);
        b.Field("tint", &Probe::tint);
        // The data can call this friend, but the member can't, because friend is a C++ keyword.
        b.Field("friend", &Probe::friendObject);
        b.Field("others", &Probe::others);
        b.Message("Ping", &Probe::Ping);
    }
};

class Curved : public Component {
public:
    AnimationCurve curve;
    static void Bind(ComponentBinder<Curved>& b) { b.Field("curve", &Curved::curve); }
};

// A second type that answers Ping, so SendMessage can be seen reaching more than one component; it
// also hosts a routine.
class Echo : public Component {
public:
    int pinged = 0;
    void Ping() { ++pinged; }
    static void Bind(ComponentBinder<Echo>& b) { b.Message("Ping", &Echo::Ping); }
};

class DataTest : public test::EngineFixture {
protected:
    std::string AssetsDir() const override { return DATA_TEST_ASSETS; }
    void SetUp() override {
        // The engine fixture comes up first, then the types are registered, because data that
        // names an unregistered type fails to build.
        EngineFixture::SetUp();
        ComponentTypes::Register<Probe>("Probe");
        ComponentTypes::Register<Echo>("Echo");
        ComponentTypes::Register<Curved>("Curved");
        g_awake.clear();
    }
    Ref<Probe> ProbeOn(const std::string& name) {
        auto g = GameObject::Find(name);
        // A missing object and a missing Probe both give an empty Ref, so one check on the result
        // covers both.
        return g ? g->GetComponent<Probe>() : Ref<Probe>();
    }
};

TEST_F(DataTest, LoadTakesEffectAtTheEndOfTheFrameAndRaisesSceneLoaded) {
    std::vector<std::string> loaded;
    SceneManager::sceneLoaded.Add(
        [&](Scene& s) { loaded.push_back(s.name() + "#" + std::to_string(s.buildIndex())); });
    ASSERT_TRUE(SceneManager::LoadScene(1));
    // LoadScene has already returned true, but the switch waits for the end of the frame, so Board
    // can't be found yet.
    EXPECT_FALSE(GameObject::Find("Board"));
    Step();
    EXPECT_THAT(loaded, ::testing::ElementsAre("Second#1"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
    auto board = ProbeOn("Board");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->count, 3);
    EXPECT_FLOAT_EQ(board->speed, 1.5f);
    EXPECT_EQ(board->offset, Vector3(1, 2, 3));
    // The alpha is 128 out of 255, about 0.502, and not exactly one half.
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
    // Both handles are taken before the second load, so afterwards a Ref that has turned false
    // shows its object was torn down.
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
    // A load tears down objects that don't survive; without this the host would go too, and its
    // routine would stop before resuming.
    Object::DontDestroyOnLoad(host->gameObject());
    Step();
    bool resumed = false;
    host->StartRoutine([](bool& r) -> Routine {
        co_await NextFrame();  // ask from inside a frame
        auto op = SceneManager::LoadSceneAsync("Second");
        co_await op;
        r = GameObject::Find("Board") != nullptr;
    }(resumed));
    // This frame resumes the routine, which asks for the scene. Board is still absent after it,
    // and two more frames are enough for both the load and the resume.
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
    EXPECT_EQ(pa->friendObject, Ref<GameObject>(otherA));
    EXPECT_NE(pa->friendObject, b->GetComponent<Probe>()->friendObject);
    auto dormant = otherA->GetComponent<Probe>();
    // The references run both ways, from Pair to Other and from Other back to Pair, and each must
    // land in the same copy.
    EXPECT_EQ(dormant->friendObject, a);
    // Activation is what wakes the child: its label joins g_awake only now.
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
    // The result is the number of components that answered: Probe and Echo make 2, and a message
    // that neither knows gives 0.
    EXPECT_EQ(g->SendMessage("Ping"), 2);
    EXPECT_EQ(g->SendMessage("Nobody"), 0);
    EXPECT_EQ(p->pinged, 1);
    EXPECT_EQ(e->pinged, 1);
}

struct BadCase {
    const char* name;
    const char* text;
    const char* message;  // expected in the error, after "bad.scene:<line>:<col>: "
    // Counted from 1, so a text with two line breaks before the fault expects 3.
    int line;
};

// Built on DataTest so that Probe is registered; otherwise the bad fields would be reported as an
// unknown component.
class DataErrorTest : public DataTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DataErrorTest, ReportsFileLineAndColumnAndBuildsNothing) {
    const BadCase& c = GetParam();
    std::vector<std::string> errors;
    Scene* scene = engine().activeScene();
    bool ok = ObjectBuilder::BuildSceneFromText(c.text, "bad.scene", *scene, &errors);
    EXPECT_FALSE(ok);
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr(c.message));
    // Ending the text at the second colon checks the line and leaves the column open.
    EXPECT_THAT(errors[0], HasSubstr("bad.scene:" + std::to_string(c.line) + ":"));
    Step();
    // A fault such as a dangling reference shows up only after its object has been read, so the
    // empty scene after Step proves that a failed build leaves nothing behind.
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
        BadCase{"UnknownMember", "{\"objects\": [{\"nmae\": \"A\"}]}", "unknown object member 'nmae'", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A template that contains itself, directly or through others, is a data error at the instance that
// closes the loop; the scene naming it fails to build.
TEST_F(DataTest, TemplatesThatContainThemselvesAreDataErrors) {
    struct Loop {
        const char* tpl;
        const char* error;  // the error at the instance that closes the loop
    };
    // LoopB writes the path as prefabs/./LoopA, yet the loop is found: the chain in the message
    // shows that the path is compared in its normal form.
    const Loop loops[] = {
        {"prefabs/Self",
         "prefabs/Self.prefab:4:31: template 'prefabs/Self' contains itself "
         "(prefabs/Self -> prefabs/Self)"},
        {"prefabs/LoopA",
         "prefabs/LoopB.prefab:6:20: template 'prefabs/./LoopA' contains itself "
         "(prefabs/LoopA -> prefabs/LoopB -> prefabs/LoopA)"},
    };
    for (const Loop& loop : loops) {
        SCOPED_TRACE(loop.tpl);
        ClearLog();
        std::vector<std::string> errors;
        std::string text = std::string("{\"objects\": [{\"template\": \"") + loop.tpl + "\"}]}";
        EXPECT_FALSE(ObjectBuilder::BuildSceneFromText(text, "loop.scene", *engine().activeScene(), &errors));
        EXPECT_TRUE(Logged(loop.error));
        ASSERT_EQ(errors.size(), 1u);
        // Column 27 is the opening quote of the template name, after 26 characters of JSON. The
        // loop itself is reported in the log, while the caller's list gets only this one error.
        EXPECT_THAT(errors[0], HasSubstr("loop.scene:1:27: cannot load template"));
        Step();
        EXPECT_EQ(engine().activeScene()->rootCount(), 0);
    }
}

TEST_F(DataTest, ResourcePathsStayInsideTheAssetsFolder) {
    // One path climbs out of the folder and the other is absolute; both give an empty result
    // rather than an exception.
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
    // The returned shared pointer dies at the end of this statement, so from here on the test
    // itself no longer keeps the asset alive.
    std::weak_ptr<TextAsset> unused = Resources::Load<TextAsset>("scenes/First.scene");
    EXPECT_FALSE(unused.expired());  // the cache keeps it
    auto op = SceneManager::UnloadUnusedAssets();
    // The unload is deferred to the next frame and drops what has no outside holder, so held is
    // still the cached object afterwards.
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
    auto curveOf = [](const char* name) { return GameObject::Find(name)->GetComponent<Curved>()->curve; };
    // Halfway between (0, 0) and (2, 10) is 5. The step curve holds 1 until its next key at time
    // 1.
    EXPECT_FLOAT_EQ(curveOf("Plain").Evaluate(1), 5);
    EXPECT_FLOAT_EQ(curveOf("Step").Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(curveOf("Tangents").Evaluate(0.5f), 0.5f);
    std::vector<std::string> errors;
    // The keys run from time 1 back to 0, which is refused instead of being sorted.
    EXPECT_FALSE(ObjectBuilder::BuildSceneFromText(
        R"({"objects": [{"components": [{"type": "Curved", "fields": {"curve": [[1, 0], [0, 1]]}}]}]})",
        "bad.scene", *engine().activeScene(), &errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_THAT(errors[0], HasSubstr("keys must be in time order"));
}
}  // namespace
