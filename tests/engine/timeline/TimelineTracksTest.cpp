// What each track kind does to its object, in code and from data files (scene text with references).
#include <gmock/gmock.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentBinder.h"
#include "engine/core/Find.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/SceneManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTargets.h"
#include "engine/timeline/TimelineTracks.h"
#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Plays timelines over small components and checks what each kind of track leaves on its target.
// Timelines are either assembled in code on the fixture's player or parsed from scene and template
// text, where targets are references to ids. Component types and the colour and text accessors
// have to be registered first, because tracks and data find them through those registries. Time
// then moves by stepping frames after Play, or by SetTime followed by Evaluate. A quarter second
// is exact in binary, so frames land precisely on clip borders.
constexpr float kDt = 0.25f;

// Stand-ins for a sprite and a label: what the colour and text registries write to.
class Tint : public Component {
public:
    Color color = Color::white();
    static void Bind(ComponentBinder<Tint>&) {}
};
class Label : public Component {
public:
    std::string text = "idle";
    static void Bind(ComponentBinder<Label>& b) { b.Field("text", &Label::text); }
};
// Counts calls instead of setting a flag, so a signal delivered twice would show. The bound name
// "OnWin" is what a marker's message has to match.
class Judge : public Component {
public:
    int wins = 0;
    void OnWin() { ++wins; }
    static void Bind(ComponentBinder<Judge>& b) { b.Message("OnWin", &Judge::OnWin); }
};

class TimelineTracksTest : public test::EngineFixture {
protected:
    // The base set-up comes first, since making objects needs its engine. The shared player has
    // playOnAwake off, so stepping frames moves nothing until a test calls Play.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTimelineTypes();
        ComponentTypes::Register<Tint>("Tint");
        ComponentTypes::Register<Label>("Label");
        ComponentTypes::Register<Judge>("Judge");
        // A colour track reads the current colour through the getter and writes it back through
        // the setter, which lets it keep channels that have no keys.
        TimelineTargets::RegisterColor<Tint>([](Tint& t) { return t.color; },
                                             [](Tint& t, Color c) { t.color = c; });
        TimelineTargets::RegisterText<Label>([](Label& l) { return l.text; },
                                             [](Label& l, const std::string& s) { l.text = s; });
        player = Make("Director")->AddComponent<TimelinePlayer>();
        player->playOnAwake = false;
    }
    // Builds into the active scene and returns whether the load succeeded; errors may be null when
    // a test needs only that result.
    bool Build(const std::string& text, std::vector<std::string>* errors = nullptr) {
        return ObjectBuilder::BuildSceneFromText(text, "test.scene", *engine().activeScene(), errors);
    }
    Ref<TimelinePlayer> player;
};

TEST_F(TimelineTracksTest, ActivationFollowsClipsAndPostPlaybackReverts) {
    auto door = Make("Door");
    auto& track = player->timeline.Add<ActivationTrack>(door);
    // A clip includes its start and excludes its end, so the door is off at 0.5 although the first
    // clip ends there. The timeline's own end is the exception.
    track.clips = {{0.25, 0.5}, {0.75, 1.0}};
    track.postPlayback = ActivationTrack::PostPlayback::Revert;
    std::vector<bool> active;
    player->Play();
    // Play applies time 0 inside the call, so the first sample is already the timeline's value and
    // not the door's original state.
    active.push_back(door->activeSelf());
    for (int i = 0; i < 4; ++i) {
        Step(1, kDt);
        active.push_back(door->activeSelf());
    }
    // 0 off, 0.25 on, 0.5 off, 0.75 on, 1.0 (the end, covered by the last clip) on
    EXPECT_THAT(active, ElementsAre(false, true, false, true, true));
    player->Stop();
    EXPECT_TRUE(door->activeSelf());  // it was active before playing
}

TEST_F(TimelineTracksTest, TransformChannelsWithoutKeysAreLeftAlone) {
    auto hero = Make("Hero");
    hero->transform()->SetLocalPosition({1, 2, 3});
    auto& track = player->timeline.Add<TransformTrack>(hero);
    track.position.y = AnimationCurve::Linear(0, 0, 1, 4);
    track.rotation.z = AnimationCurve::Linear(0, 0, 1, 90);
    track.scale.x = AnimationCurve::Linear(0, 1, 1, 3);
    player->Play();
    // Two steps reach 0.5: y is 4 * 0.5 = 2, the turn about z is 90 * 0.5 = 45, and the x scale is
    // 1 + 2 * 0.5 = 2. Position x and z and scale y and z have no keys and keep their values.
    Step(2, kDt);
    Transform* t = hero->transform();
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(t->localEulerAngles().z, 45, 1e-3);
    EXPECT_EQ(t->localScale(), Vector3(2, 1, 1));
}

TEST_F(TimelineTracksTest, ColourAndAlphaGoThroughTheRegistry) {
    auto sprite = Make("Sprite");
    auto tint = sprite->AddComponent<Tint>();
    tint->color = {0.2f, 0.4f, 0.6f, 1};
    auto& fade = player->timeline.Add<ColorTrack>(sprite);
    // Only alpha has keys. Halfway from 1 to 0 it is 0.5, and red, green and blue must come back
    // as they were.
    fade.color.a = AnimationCurve::Linear(0, 1, 1, 0);
    player->Play();
    Step(2, kDt);
    EXPECT_EQ(tint->color, Color(0.2f, 0.4f, 0.6f, 0.5f));

    auto plain = Make("Plain");  // nothing to colour: one warning, then quiet
    // This track joins a timeline already playing at 0.5 and is evaluated on the frames that
    // follow.
    player->timeline.Add<ColorTrack>(plain).color.r = AnimationCurve::Linear(0, 0, 1, 1);
    Step(3, kDt);
    EXPECT_EQ(CountLogged("'Plain' has nothing to colour"), 1);
}

TEST_F(TimelineTracksTest, NamedComponentTypeIsTheOnlyOneColoured) {
    auto sprite = Make("Sprite");
    auto first = sprite->AddComponent<Tint>();
    auto& track = player->timeline.Add<ColorTrack>(sprite);
    track.component = "Label";  // Label has no colour accessor: nothing qualifies
    track.color.r = AnimationCurve::Constant(0, 1, 0);
    player->Play();
    // A named type that does not qualify must not fall back to another colourable component on the
    // object.
    EXPECT_EQ(first->color, Color::white());
    track.component = "Tint";
    // Evaluate applies the current time without a frame. The new component name takes effect
    // though playback has begun, and red goes to the constant 0 while the other channels stay 1.
    player->Evaluate();
    EXPECT_EQ(first->color, Color(0, 1, 1, 1));
}

TEST_F(TimelineTracksTest, TextShowsClipsAndRestoresTheOriginalOutside) {
    auto obj = Make("Label");
    auto label = obj->AddComponent<Label>();
    auto& track = player->timeline.Add<TextTrack>(obj);
    // The second clip's end of -1 leaves it open, so it shows from 0.5 although -1 is below its
    // start. The first clip ends at that same moment and gives way to it.
    track.clips = {{0.25, 0.5, "Ready"}, {0.5, -1, "Go!"}};
    player->timeline.duration = 1.5;
    std::vector<std::string> seen;
    player->Play();
    for (int i = 0; i < 3; ++i) {
        // The text is read before each step, so the samples belong to times 0, 0.25 and 0.5.
        seen.push_back(label->text);
        Step(1, kDt);
    }
    EXPECT_THAT(seen, ElementsAre("idle", "Ready", "Go!"));
    // SetTime only moves the clock; Evaluate then writes the text. Time 0 lies before the first
    // clip, so the label's own text returns.
    player->SetTime(0);
    player->Evaluate();
    EXPECT_EQ(label->text, "idle");
}

TEST_F(TimelineTracksTest, AudioCuesWithoutASourceBorrowAPlayerFromTheLender) {
    auto pool = Make("Pool");
    std::vector<double> lentFor;
    // The lender is static and captures this test's locals by reference, so it is cleared at the
    // end of the test.
    AudioTrack::SetLender([&](double seconds) {
        lentFor.push_back(seconds);
        // Parenting the borrowed source to the pool lets the test find it later as the pool's
        // first child.
        auto p = Make("Lent", pool->transform())->AddComponent<AudioSource>();
        p->playOnAwake = false;
        p->volume = 0.5f;  // the lender's level
        return p;
    });
    ASSERT_TRUE(Build(R"({"objects": [{"name": "Cue", "components": [{"type": "TimelinePlayer", "fields": {
        "playOnAwake": false, "timeline": {"duration": 1, "tracks": [
            {"type": "audio", "clips": [[0.25, "audio/no-such-sound"], [0.5, null, 0.8]]}]}}}]}]})"));
    Ref<TimelinePlayer> cue;
    // The fixture's Director has a TimelinePlayer too, so the one from the data is picked by name.
    for (auto& p : FindObjectsOfType<TimelinePlayer>(true))
        if (p->gameObject()->name() == "Cue") cue = p;
    ASSERT_TRUE(cue);
    auto& track = static_cast<AudioTrack&>(*cue->timeline.tracks[0]);
    ASSERT_EQ(track.clips.size(), 2u);
    EXPECT_FALSE(track.clips[0].clip);  // the missing sound is skipped, the scene still builds
    EXPECT_EQ(CountLogged("no-such-sound"), 1);
    // The second cue has a null sound in the data; its time of 0.5 and volume of 0.8 stay in place
    // when a tone is put in here.
    track.clips[1].clip = AudioClip::Tone("horn", 300, 0.25f);
    cue->Play();
    Step(2, kDt);  // 0.5 s: the horn starts on a borrowed player
    // One loan also shows that the cue at 0.25, whose sound is missing, borrowed nothing. The
    // length asked for is the tone's 0.25 s.
    ASSERT_EQ(lentFor.size(), 1u);
    EXPECT_DOUBLE_EQ(lentFor[0], 0.25);
    auto lent = pool->transform()->GetChild(0)->gameObject()->GetComponent<AudioSource>();
    EXPECT_TRUE(lent->isPlaying());
    EXPECT_EQ(lent->clip, track.clips[1].clip);
    EXPECT_FLOAT_EQ(lent->volume, 0.5f * 0.8f);  // the lender's level times the clip's
    cue->Pause();
    EXPECT_TRUE(lent->isPaused());
    // Pause and Stop must reach the borrowed source as well, though it sits on an object no track
    // names.
    cue->Stop();
    EXPECT_FALSE(lent->isPlaying());
    AudioTrack::SetLender({});
}

TEST_F(TimelineTracksTest, AudioClipsPlayOnTheSourceAtTheirOffsetAndStopWithThePlayer) {
    auto speaker = Make("Speaker");
    auto source = speaker->AddComponent<AudioSource>();
    source->playOnAwake = false;
    auto& track = player->timeline.Add<AudioTrack>(speaker);
    // The fields are start time, sound and volume: a one-second tone from 0.25 to 1.25 at half
    // volume.
    track.clips.push_back({0.25, AudioClip::Tone("beep", 440, 1.0f), 0.5f});
    player->timeline.duration = 2;
    player->Play();
    EXPECT_FALSE(source->isPlaying());
    Step(1, kDt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume, 0.5f);
    Step(1, kDt);
    // The source's time is the timeline's time less the clip's start: 0.5 - 0.25 = 0.25.
    EXPECT_FLOAT_EQ(source->time(), 0.25f);
    player->Pause();
    Step(1, kDt);
    EXPECT_TRUE(source->isPaused());
    player->Play();
    Step(1, kDt);
    // The paused frame counts for neither clock. After resuming, the timeline is at 0.75 and the
    // sound at 0.75 - 0.25 = 0.5.
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    player->Stop();
    EXPECT_FALSE(source->isPlaying());

    // Jumping into the middle of a clip starts it where the new time says.
    player->SetTime(0.75);
    // Play after Stop begins at the time that was set, and the sound starts inside the call.
    player->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.5f);
    // A manual evaluation plays nothing.
    player->Stop();
    // 0.5 lies within the clip, so the silence comes from using Evaluate and not from the chosen
    // time.
    player->SetTime(0.5);
    player->Evaluate();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(TimelineTracksTest, SceneFileTimelineAnimatesItsObjectsFrameByFrame) {
    // Each position key is a time followed by x, y and z. Tracks point at the ids "hero" and
    // "door", not at the object names.
    ASSERT_TRUE(Build(R"({"objects": [
      {"name": "Hero", "id": "hero", "components": [{"type": "Tint"}, {"type": "Judge"}]},
      {"name": "Door", "id": "door", "active": false},
      {"name": "SceneDirector", "components": [{"type": "TimelinePlayer", "fields": {
        "wrapMode": "none",
        "timeline": {"duration": 1, "tracks": [
          {"type": "transform", "target": {"ref": "hero"}, "position": [[0, 0, 0, 0], [1, 2, 4, 0]]},
          {"type": "color", "target": {"ref": "hero"}, "color": [[0, "#000000"], [1, "#FFFFFF"]]},
          {"type": "activation", "target": {"ref": "door"}, "clips": [{"start": 0.5, "end": 1}]},
          {"type": "signal", "target": {"ref": "hero"}, "markers": [{"time": 1, "message": "OnWin", "component": "Judge"}]}
        ]}}}]}
    ]})"));
    auto hero = GameObject::Find("Hero");
    auto director = GameObject::Find("SceneDirector")->GetComponent<TimelinePlayer>();
    ASSERT_TRUE(hero && director);
    EXPECT_EQ(director->wrapMode, TimelineWrapMode::None);
    Step(1, kDt);  // playOnAwake: plays when it starts, in this frame; advances from the next
    EXPECT_EQ(hero->transform()->localPosition(), Vector3(0, 0, 0));
    // At 0.5 every keyed value is halfway: (2, 4, 0) gives (1, 2, 0), and black to white gives 0.5
    // in each colour channel.
    Step(2, kDt);
    EXPECT_EQ(hero->transform()->localPosition(), Vector3(1, 2, 0));
    EXPECT_EQ(hero->GetComponent<Tint>()->color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(GameObject::Find("Door"));
    // These steps reach 1.0, where wrap mode "none" stops the player. The last key must be applied
    // and the marker at 1 fired before that, and stopping leaves the object at its final position.
    Step(2, kDt);
    EXPECT_EQ(hero->transform()->localPosition(), Vector3(2, 4, 0));
    EXPECT_EQ(hero->GetComponent<Judge>()->wins, 1);
    EXPECT_EQ(director->state(), TimelinePlayState::Stopped);
}

TEST_F(TimelineTracksTest, DataErrorsNameTheirPlaceAndStopTheLoad) {
    struct Case {
        const char* track;
        const char* error;
    };
    // Each row breaks one rule: a known type, the number of values in a key, rising key times, a
    // clip's end after its start, an id that exists, known member names, or a known interpolation.
    const Case cases[] = {
        {R"({"type": "wobble"})", "unknown track type 'wobble'"},
        {R"({"type": "transform", "position": [[0, 1]]})", "expected a key of a time and 3 values"},
        {R"({"type": "transform", "position": [[1, 0, 0, 0], [0, 1, 1, 1]]})", "keys must be in time order"},
        {R"({"type": "activation", "clips": [[2, 1]]})", "a clip cannot end before it starts"},
        {R"({"type": "signal", "target": {"ref": "nobody"}, "markers": [[1, "OnWin"]]})",
         "dangling reference 'nobody'"},
        {R"({"type": "color", "colour": []})", "unknown member 'colour' of a color track"},
        {R"({"type": "alpha", "alpha": {"keys": [[0, 1]], "interpolation": "bouncy"}})",
         "expected \"linear\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        // The row is spliced into an otherwise well-formed scene, so the first error can only come
        // from the track.
        std::string scene =
            std::string(R"({"objects": [{"name": "D", "components": [{"type": "TimelinePlayer",
            "fields": {"timeline": {"tracks": [)") +
            c.track + "]}}}]}]}";
        EXPECT_FALSE(Build(scene, &errors)) << c.track;
        // This has to stop the test, because the checks below call front(), which is undefined on
        // an empty vector.
        ASSERT_FALSE(errors.empty()) << c.track;
        EXPECT_THAT(errors.front(), HasSubstr("test.scene:")) << c.track;
        EXPECT_THAT(errors.front(), HasSubstr(c.error)) << c.track;
    }
    // After a frame there is still no object "D": a scene with a bad track leaves nothing of
    // itself behind.
    Step();
    EXPECT_FALSE(GameObject::Find("D"));
}

TEST_F(TimelineTracksTest, InstantiateBindsTheCopyToTheCopiedTree) {
    std::vector<std::string> errors;
    Ref<GameObject> tpl =
        ObjectBuilder::BuildTemplateFromText(R"({"root": {"name": "Cutscene", "components": [
        {"type": "TimelinePlayer", "fields": {"playOnAwake": false, "timeline": {"tracks": [
          {"type": "transform", "target": {"ref": "mover"}, "position": {"x": [[0, 0], [1, 10]]}}]}}}],
        "children": [{"name": "Mover", "id": "mover"}]}})",
                                             "cutscene.prefab", &errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
    auto copy = Instantiate(*tpl);
    auto p = copy->GetComponent<TimelinePlayer>();
    p->SetTime(0.5);
    p->Evaluate();
    // Halfway from 0 to 10 the copy's child is at 5. The template's child stays at 0, which shows
    // that the copied track's target was moved to the copied tree.
    EXPECT_FLOAT_EQ(copy->transform()->Find("Mover")->localPosition().x, 5);
    EXPECT_FLOAT_EQ(tpl->transform()->Find("Mover")->localPosition().x, 0);
}

TEST_F(TimelineTracksTest, TheDemoSceneMovesAndColoursItsSprite) {
    // The shared set-up registers neither the render types nor a colour accessor for
    // SpriteRenderer. The demo scene needs both, or its colour track would find nothing to colour.
    RegisterRenderTypes();
    TimelineTargets::RegisterColor<SpriteRenderer>([](SpriteRenderer& s) { return s.color; },
                                                   [](SpriteRenderer& s, Color c) { s.color = c; });
    ASSERT_TRUE(SceneManager::LoadScenePath("scenes/TimelineDemo"));
    Step(1);  // loaded at the end of the frame
    auto mover = GameObject::Find("Mover");
    ASSERT_TRUE(mover);
    ASSERT_TRUE(mover->GetComponent<SpriteRenderer>()->sprite);
    // The first of these frames starts the player and the other 60 advance it, which makes one
    // second.
    Step(61);  // started in frame 2; one second later it stands at the square's second corner
    EXPECT_EQ(mover->transform()->localPosition(), Vector3(2, -2, 0));
    EXPECT_EQ(mover->GetComponent<SpriteRenderer>()->color, Color::FromBytes(255, 128, 128));
    EXPECT_TRUE(GameObject::Find("Flag"));
}

}  // namespace
