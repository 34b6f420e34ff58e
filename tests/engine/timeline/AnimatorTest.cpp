// The animator stand-in: declared parameters with defaults, typed access, triggers, and change events.
#include <gmock/gmock.h>

#include "engine/data/ObjectBuilder.h"
#include "engine/timeline/Animator.h"
#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Checks the animator's parameter table, whether it is filled from scene text or through
// AddParameter. The fixture registers the timeline types before any test builds a scene that names
// Animator. The tests then write values through the typed setters and read them back, using the
// change event or the log to see what a call did.
class AnimatorTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTimelineTypes();
    }
};

TEST_F(AnimatorTest, ParametersFromDataStartAtTheirDefaults) {
    ASSERT_TRUE(ObjectBuilder::BuildSceneFromText(R"({"objects": [{"name": "Door", "components": [
        {"type": "Animator", "fields": {"parameters": [
          {"name": "open", "type": "bool", "defaultBool": true},
          {"name": "speed", "type": "float", "defaultFloat": 1.5},
          {"name": "count", "type": "int", "defaultInt": 3},
          {"name": "slam", "type": "trigger"}]}}]}]})",
                                                  "door.scene", *engine().activeScene()));
    auto anim = GameObject::Find("Door")->GetComponent<Animator>();
    EXPECT_TRUE(anim->GetBool("open"));
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 1.5f);
    EXPECT_EQ(anim->GetInteger("count"), 3);
    EXPECT_FALSE(anim->GetBool("slam"));
}

TEST_F(AnimatorTest, SettersReportChangesAndTriggersStayUntilConsumed) {
    auto anim = Make("A")->AddComponent<Animator>();
    anim->AddParameter("open", AnimatorParameterType::Bool);
    anim->AddParameter("jump", AnimatorParameterType::Trigger);
    std::vector<std::string> changed;
    anim->parameterChanged.Add([&](const std::string& name) { changed.push_back(name); });
    anim->SetBool("open", true);
    anim->SetBool("open", true);  // no change, no event
    anim->SetTrigger("jump");
    // Three frames pass with no consumer, so it is ConsumeTrigger that clears the trigger and not
    // time.
    Step(3);
    EXPECT_TRUE(anim->GetBool("jump"));
    EXPECT_TRUE(anim->ConsumeTrigger("jump"));
    EXPECT_FALSE(anim->ConsumeTrigger("jump"));
    anim->SetBool("jump", true);  // a trigger may be set as a bool
    anim->ResetTrigger("jump");
    // One entry for open, since the repeated write is silent, then four for jump: set, consumed,
    // set as a bool, reset. The failed second consume adds none.
    EXPECT_THAT(changed, ElementsAre("open", "jump", "jump", "jump", "jump"));
}

TEST_F(AnimatorTest, UnknownOrMistypedParametersAreLoggedAndIgnored) {
    auto anim = Make("A")->AddComponent<Animator>();
    anim->AddParameter("speed", AnimatorParameterType::Float);
    anim->SetBool("runing", true);
    EXPECT_TRUE(Logged("Parameter 'runing' does not exist."));
    // No conversion from int to float takes place: the 2 is dropped and the read below still gives
    // 0.
    anim->SetInteger("speed", 2);
    EXPECT_TRUE(Logged("Parameter 'speed' is a float, not a int."));
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
    anim->SetFloat("speed", 4);
    // Rebind puts the 4 back to the default, 0 here because AddParameter was given none.
    anim->Rebind();
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0);
}

}  // namespace
