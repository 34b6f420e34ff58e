// The level checker on a small level of its own: sound as written, and each kind of fault it must find,
// named by file and position. Then the program: its exit status and its lines.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "engine/timeline/TimelineTypes.h"
#include "tests/support/EngineFixture.h"
#include "tools/levelcheck/LevelCheck.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Two steps: "a" goes on to step 2, "b" loses; at step 2 the rewarded "c" wins.
const std::map<std::string, std::string> kLevel = {
    {"build.json", R"({"scenes": ["scenes/Start", "levels/T"]})"},
    {"localization/commontext/English_local.json", R"({"t.q1": "Which one?"})"},
    {"levels/T.scene", R"({"objects": [
  {"name": "Step 1", "id": "step1", "active": false, "children": [
    {"name": "Question", "components": [{"type": "LocalText", "fields": {"localizationKey": "t.q1"}}]},
    {"name": "a", "components": [{"type": "SendMsgBtn", "fields": {"msg": "a"}}]},
    {"name": "b", "components": [{"type": "SendMsgBtn", "fields": {"msg": "b"}}]}]},
  {"name": "Step 2", "id": "step2", "active": false, "children": [
    {"name": "c", "components": [{"type": "RewardSendMsgBtn", "fields": {"msg": "c"}}]}]},
  {"name": "Director", "components": [{"type": "TimeLineMgr", "fields": {"fistDir": {"ref": "tl_open"}, "_datas": [
    {"timelineKey": "a", "director": {"ref": "tl_a"}, "nextDir": {"ref": "tl_ask2"}, "winState": 0},
    {"timelineKey": "b", "director": {"ref": "tl_b"}, "nextDir": null, "winState": 2},
    {"timelineKey": "c", "director": {"ref": "tl_c"}, "nextDir": null, "winState": 1}]}}]},
  {"name": "TL open", "id": "tl_open", "components": [{"type": "TimelinePlayer", "fields": {"timeline": "levels/T/open"}}]},
  {"name": "TL a", "id": "tl_a", "components": [{"type": "TimelinePlayer", "fields": {"playOnAwake": false, "timeline": "levels/T/a"}}]},
  {"name": "TL b", "id": "tl_b", "components": [{"type": "TimelinePlayer", "fields": {"playOnAwake": false, "timeline": "levels/T/b"}}]},
  {"name": "TL c", "id": "tl_c", "components": [{"type": "TimelinePlayer", "fields": {"playOnAwake": false, "timeline": "levels/T/c"}}]},
  {"name": "TL ask2", "id": "tl_ask2", "components": [{"type": "TimelinePlayer", "fields": {"playOnAwake": false, "timeline": "levels/T/ask2"}}]}
]})"},
    // A choice button as a template with a parameter, for the levels written with templates.
    {"prefabs/Choice.prefab", R"({"parameters": {"key": {"type": "RewardSendMsgBtn", "field": "msg"}},
  "root": {"name": "Choice", "components": [{"type": "RewardSendMsgBtn"}], "children": [{"name": "Label"}]}})"},
    {"levels/T/open.timeline",
     R"({"duration": 1, "tracks": [{"type": "activation", "target": {"ref": "step1"}, "clips": [[0.5, 1]]}]})"},
    {"levels/T/a.timeline",
     R"({"duration": 1, "tracks": [{"type": "activation", "target": {"ref": "step1"}}]})"},
    {"levels/T/b.timeline",
     R"({"duration": 1, "tracks": [{"type": "activation", "target": {"ref": "step1"}}]})"},
    {"levels/T/ask2.timeline",
     R"({"duration": 1, "tracks": [{"type": "activation", "target": {"ref": "step2"}, "clips": [[0, 1]]}]})"},
    {"levels/T/c.timeline",
     R"({"duration": 1, "tracks": [{"type": "activation", "target": {"ref": "step2"}}]})"},
};

class LevelCheckTest : public test::EngineFixture {
protected:
    LevelCheckTest()
        : dir_(fs::temp_directory_path() / ("levelcheck-" + std::to_string(std::random_device{}()))) {}
    ~LevelCheckTest() override { fs::remove_all(dir_); }
    std::string AssetsDir() const override { return dir_.string(); }
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterTimelineTypes();
    }

    // Writes the level with one text of one file replaced.
    void Write(const std::string& file = "", const std::string& from = "", const std::string& to = "") {
        fs::remove_all(dir_);
        for (const auto& [name, text] : kLevel) {
            std::string content = text;
            if (name == file) {
                const size_t at = content.find(from);
                ASSERT_NE(at, std::string::npos) << from;
                content.replace(at, from.size(), to);
            }
            fs::create_directories((dir_ / name).parent_path());
            std::ofstream(dir_ / name) << content;
        }
    }
    static std::string Lines(const std::vector<levelcheck::Problem>& problems) {
        std::string s;
        for (const auto& p : problems) s += p.Text() + "\n";
        return s;
    }

    fs::path dir_;
};

TEST_F(LevelCheckTest, ASoundLevelHasNoProblem) {
    Write();
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")), "");
    // The outcome by name reads as by number.
    Write("levels/T.scene", R"("winState": 1)", R"("winState": "Win")");
    std::vector<std::string> path;
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T", false, &path)), "");
    EXPECT_EQ(path, std::vector<std::string>({"a", "c"}));
}

TEST_F(LevelCheckTest, EachFaultIsFoundAndPlaced) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // a whole problem line starts with file:line:
    };
    const Case cases[] = {
        // keys
        {"levels/T.scene", R"("timelineKey": "b")", R"("timelineKey": "a")",
         "levels/T.scene:10:21: choice key 'a' given twice (first at line 9)"},
        {"levels/T.scene", R"("msg": "b")", R"("msg": "bee")",
         "levels/T.scene:5:75: no timeline for choice 'bee'"},
        {"levels/T.scene", R"("director": {"ref": "tl_b"})", R"("director": null)",
         "levels/T.scene:10:21: choice 'b' has no timeline (\"director\")"},
        {"levels/T.scene", R"({"ref": "tl_b"})", R"({"ref": "step1"})",
         "levels/T.scene:10:46: 'step1' has no TimelinePlayer (the timeline of 'b')"},
        {"levels/T.scene", R"("winState": 2)", R"("winState": 5)", "levels/T.scene:10:84: winState is 0"},
        {"levels/T.scene", R"("winState": 2)", R"("winState": "Loose")",
         "levels/T.scene:10:84: winState is 0"},
        // references and files
        {"levels/T.scene", R"({"ref": "tl_ask2"})", R"({"ref": "tl_ask3"})",
         "levels/T.scene:9:74: dangling reference 'tl_ask3'"},
        {"levels/T/ask2.timeline", R"("step2")", R"("stepp2")",
         "levels/T/ask2.timeline:1:69: dangling reference 'stepp2'"},
        {"levels/T.scene", R"("levels/T/c")", R"("levels/T/sea")",
         "levels/T.scene:15:121: cannot find 'levels/T/sea.timeline'"},
        {"levels/T/open.timeline", R"("duration": 1,)", R"("duration": 1)",
         "levels/T/open.timeline:1:16: expected ',' or '}'"},
        {"levels/T/a.timeline", R"("activation")", R"("activate")",
         "levels/T/a.timeline:1:37: unknown track type 'activate'"},
        // durations and playing
        {"levels/T/b.timeline", R"("duration": 1)", R"("duration": 0)",
         "levels/T/b.timeline:1:14: the timeline lasts no time"},
        {"levels/T.scene", R"("playOnAwake": false, "timeline": "levels/T/a")", R"("timeline": "levels/T/a")",
         "levels/T.scene:13:49: only the opening timeline plays on awake"},
        {"levels/T.scene", R"("TimeLineMgr")", R"("TimelineMgr")",
         "levels/T.scene:1:1: no TimeLineMgr in the scene"},
        {"levels/T.scene", R"("t.q1")", R"("t.q9")",
         "levels/T.scene:3:93: no caption 't.q9' in localization/commontext/English_local.json"},
        // the walk through the level
        {"levels/T/ask2.timeline", R"("step2"}, "clips": [[0, 1]])", R"("step2"})",
         "levels/T.scene:9:21: after 'a' no choice is shown, yet the level goes on"},
        {"levels/T/ask2.timeline", R"("step2")", R"("step1")",
         "levels/T.scene:9:21: after 'a' the same choices come back: this chain never ends"},
        {"levels/T.scene", R"("winState": 1)", R"("winState": 2)",
         "levels/T.scene:8:85: no winning path from the opening timeline"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.from, c.to);
        const std::string lines = Lines(levelcheck::CheckLevel("levels/T"));
        EXPECT_THAT(lines, HasSubstr(c.expected)) << c.file << ": " << c.from << " -> " << c.to;
    }
}

// A button inside a template instance is a button of the level: its key comes from the instance's line.
TEST_F(LevelCheckTest, ButtonsInsideTemplateInstancesCount) {
    const std::string button =
        R"({"name": "c", "components": [{"type": "RewardSendMsgBtn", "fields": {"msg": "c"}}]})";
    Write("levels/T.scene", button, R"({"template": "prefabs/Choice", "name": "c", "set": {"key": "c"}})");
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")), "");
    Write("levels/T.scene", button, R"({"template": "prefabs/Choice", "name": "c", "set": {"key": "cee"}})");
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")),
              "levels/T.scene:7:64: no timeline for choice 'cee'\n"
              "levels/T.scene:11:21: no button sends choice 'c'\n"
              "levels/T.scene:9:21: after 'a' no choice is shown, yet the level goes on\n"
              "levels/T.scene:8:85: no winning path from the opening timeline\n");
}

TEST_F(LevelCheckTest, TheProgramPrintsOneLinePerProblemAndExitsOneOnAny) {
    auto run = [&](const std::string& args, std::string& out) {
        const std::string cmd =
            std::string(LEVELCHECK_PROGRAM) + " --assets " + dir_.string() + " " + args + " 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        out.clear();
        while (fgets(buf, sizeof buf, p)) out += buf;
        return WEXITSTATUS(pclose(p));
    };
    std::string out;
    Write();
    EXPECT_EQ(run("--all", out), 0) << out;
    EXPECT_EQ(run("1", out), 0) << out;
    EXPECT_THAT(out, HasSubstr("1 level, no problems"));
    Write("levels/T/ask2.timeline", R"("step2")", R"("gone")");
    EXPECT_EQ(run((dir_ / "levels/T.scene").string(), out), 1);
    EXPECT_THAT(out, HasSubstr("levels/T/ask2.timeline:1:69: dangling reference 'gone'\n"));
    // The program also builds the scene through the game's types: a misspelt field is found there.
    Write("levels/T.scene", R"({"msg": "a"})", R"({"mgs": "a"})");
    EXPECT_EQ(run("levels/T", out), 1);
    EXPECT_THAT(out, HasSubstr("levels/T.scene:4:75: unknown field 'mgs' of SendMsgBtn\n"));
    // And an override that names nothing inside its template.
    Write("levels/T.scene",
          R"({"name": "c", "components": [{"type": "RewardSendMsgBtn", "fields": {"msg": "c"}}]})",
          R"({"template": "prefabs/Choice", "name": "c", "set": {"key": "c"}, "overrides": {"Labl": {}}})");
    EXPECT_EQ(run("levels/T", out), 1);
    EXPECT_THAT(out, HasSubstr("levels/T.scene:7:92: no object 'Labl' in template 'prefabs/Choice'\n"));
    EXPECT_EQ(run("", out), 2);
    EXPECT_EQ(run("--help", out), 0);
    EXPECT_THAT(out, HasSubstr("usage: levelcheck"));
}

}  // namespace
