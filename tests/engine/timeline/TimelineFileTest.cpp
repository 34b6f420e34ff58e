// Timelines kept in their own files: a player's "timeline" field names the file by resource path, the
// file's references resolve against the ids of the scene (or template) that holds the player, and errors
// name the timeline file, line and column.
#include <gmock/gmock.h>

#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/timeline/TimelinePlayer.h"
#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Exercises a TimelinePlayer whose timeline lives in a separate file under the test's own assets
// folder. Build turns scene text into objects in the active scene and can collect errors, while
// the template test calls ObjectBuilder directly and then Instantiate. Successful loads are judged
// by moving the player to a time and evaluating it without running frames, failed ones by their
// first error and by the absence of the scene's objects.
class TimelineFileTest : public test::EngineFixture {
protected:
    std::string AssetsDir() const override { return TIMELINE_TEST_ASSETS; }
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterTimelineTypes();
    }
    // The argument is pasted in as raw JSON, so a path must bring its own quotes and a bare 7
    // becomes a number. The field must stay on the fifth line of the text, because the error cases
    // expect level.scene:5.
    static std::string SceneWith(const std::string& timelineField) {
        return R"({"objects": [
          {"name": "Hero", "id": "hero"},
          {"name": "Door", "id": "door", "active": false},
          {"name": "Director", "components": [{"type": "TimelinePlayer", "fields": {"playOnAwake": false,
           "timeline": )" +
               timelineField + "}}]}]}";
    }
    bool Build(const std::string& text, std::vector<std::string>* errors = nullptr) {
        return ObjectBuilder::BuildSceneFromText(text, "level.scene", *engine().activeScene(), errors);
    }
};

TEST_F(TimelineFileTest, APathLoadsTheFileBoundToTheScenesObjects) {
    ASSERT_TRUE(Build(SceneWith(R"("cuts/walk")")));
    auto player = GameObject::Find("Director")->GetComponent<TimelinePlayer>();
    EXPECT_DOUBLE_EQ(player->duration(), 2);
    player->SetTime(1.5);
    player->Evaluate();
    EXPECT_FLOAT_EQ(GameObject::Find("Hero")->transform()->localPosition().x, 1.5f);
    EXPECT_TRUE(GameObject::Find("Door"));  // active from 1 s on
}

TEST_F(TimelineFileTest, InATemplateTheFileBindsToTheTemplatesIdsAndCopiesRemap) {
    std::vector<std::string> errors;
    Ref<GameObject> tpl = ObjectBuilder::BuildTemplateFromText(
        R"({"root": {"name": "Cut", "components": [{"type": "TimelinePlayer", "fields": {"timeline": "cuts/walk"}}],
            "children": [{"name": "Hero", "id": "hero"}, {"name": "Door", "id": "door"}]}})",
        "cut.prefab", &errors);
    ASSERT_TRUE(tpl) << (errors.empty() ? "" : errors.front());
    auto copy = Instantiate(*tpl);
    auto player = copy->GetComponent<TimelinePlayer>();
    player->SetTime(1);
    player->Evaluate();
    // The copy's player moves the copy's Hero to 1 while the template's stays at 0, so the
    // reference was remapped, not shared.
    EXPECT_FLOAT_EQ(copy->transform()->Find("Hero")->localPosition().x, 1);
    EXPECT_FLOAT_EQ(tpl->transform()->Find("Hero")->localPosition().x, 0);
}

TEST_F(TimelineFileTest, ErrorsNameTheFileThatHoldsThemAndStopTheLoad) {
    struct Case {
        const char* field;
        const char* where;  // the position the first error must start with
        const char* error;
    };
    // A file that cannot be found is reported where the scene names it, as is a value of the wrong
    // kind; a fault inside a file is reported at that file's own position.
    const Case cases[] = {
        {R"("cuts/missing")", "level.scene:5:", "cannot find 'cuts/missing.timeline'"},
        {R"("../timeline/assets/cuts/walk")", "level.scene:5:", "cannot find"},
        {R"("cuts/dangling")", "cuts/dangling.timeline:3:45:", "dangling reference 'ghost'"},
        {R"("cuts/wobble")", "cuts/wobble.timeline:2:12:", "unknown track type 'wobble'"},
        {R"("cuts/broken")", "cuts/broken.timeline:2:", "expected"},
        {R"("cuts/notatimeline")", "cuts/notatimeline.timeline:1:1:", "a timeline file holds one timeline"},
        {"7", "level.scene:5:", "or a timeline file's path"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(Build(SceneWith(c.field), &errors)) << c.field;
        // Must abort on an empty list, since front() below would be undefined.
        ASSERT_FALSE(errors.empty()) << c.field;
        EXPECT_THAT(errors.front(), ::testing::StartsWith(c.where)) << c.field << ": " << errors.front();
        EXPECT_THAT(errors.front(), HasSubstr(c.error)) << c.field << ": " << errors.front();
    }
    Step();
    // All cases build into the same scene, so a Director left by any of them would be found here.
    EXPECT_FALSE(GameObject::Find("Director"));
}

}  // namespace
