// The level checker on a small level of its own: sound as written, and each kind of fault it must find,
// named by file and position. Then the program: its exit status and its lines.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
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

// Makes the assets folder that the engine and the checker read. Each test calls Write to lay down
// the sound level with at most one edit, then compares the checker's problems, or the program's
// output, with the expected text. The engine starts in SetUp before Write has put any file there,
// so a test must call Write before it checks anything.
class LevelCheckTest : public test::EngineFixture {
protected:
    // The random number keeps test processes that run side by side out of each other's folders.
    // The path is set in the constructor because EngineFixture::SetUp already asks AssetsDir for
    // it.
    LevelCheckTest()
        : dir_(fs::temp_directory_path() / ("levelcheck-" + std::to_string(std::random_device{}()))) {}
    // The destructor runs after TearDown, so the engine has ended by the time its assets folder
    // goes.
    ~LevelCheckTest() override { fs::remove_all(dir_); }
    std::string AssetsDir() const override { return dir_.string(); }
    void SetUp() override {
        EngineFixture::SetUp();
        engine::RegisterTimelineTypes();
    }

    // Writes the level with one text of one file replaced.
    void Write(const std::string& file = "", const std::string& from = "", const std::string& to = "") {
        // Starting from an empty folder undoes the edit of the case before, along with any pipe or
        // link a test put there. A link is removed itself, not what it points to.
        fs::remove_all(dir_);
        for (const auto& [name, text] : kLevel) {
            std::string content = text;
            // With the default empty file name nothing matches and the level is written as it
            // stands. A name that is not a key of kLevel also changes nothing, so file must be
            // spelt exactly as it is there.
            if (name == file) {
                const size_t at = content.find(from);
                // A from that no longer occurs in the file fails here, so a case cannot go on
                // unnoticed with a level that was not edited. Only the first occurrence is
                // replaced; choose a from long enough to pick out the right one.
                ASSERT_NE(at, std::string::npos) << from;
                content.replace(at, from.size(), to);
            }
            fs::create_directories((dir_ / name).parent_path());
            // The stream is a temporary, closed and flushed at the end of this statement, so the
            // checker finds the whole text on disk.
            std::ofstream(dir_ / name) << content;
        }
    }
    // One line per problem, so an empty string means a sound level, and a failed comparison prints
    // the problems themselves.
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
    // The way to the win: "a" is offered at step 1 and its follow-up tl_ask2 shows step 2, where
    // "c" wins. The losing "b" is not part of it.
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
        // Looks for the expected text within the output instead of comparing the whole, because
        // one edit can cause further problems: renaming the message of "b", for example, also
        // leaves the entry for "b" without a button.
        EXPECT_THAT(lines, HasSubstr(c.expected)) << c.file << ": " << c.from << " -> " << c.to;
    }
}

TEST_F(LevelCheckTest, AChoiceThatGoesOnWithoutAFollowUpBeforeALossIsFound) {
    // "a" shows step 2 itself instead of through a follow-up, and step 2 offers a losing "d" beside "c":
    // a loss at "d" would step back to "a", which has nothing to replay.
    Write("levels/T.scene", R"("nextDir": {"ref": "tl_ask2"})", R"("nextDir": null)");
    // Edits the file as it now is on disk, so that the changes of this test add up; another call
    // to Write would put the sound level back first.
    auto patch = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        // The old text has been read in full by now, which matters because opening the file for
        // writing empties it.
        std::ofstream(dir_ / file) << text;
    };
    // Adds a second track to the timeline of "a". Its clip runs from 0 to 1, the full duration of
    // that timeline, so step 2 is shown without any follow-up.
    patch("levels/T/a.timeline", R"({"ref": "step1"}})",
          R"({"ref": "step1"}}, {"type": "activation", "target": {"ref": "step2"}, "clips": [[0, 1]]})");
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")), "");  // no loss is offered after "a": sound
    patch("levels/T.scene",
          R"({"name": "c", "components": [{"type": "RewardSendMsgBtn", "fields": {"msg": "c"}}]})",
          R"({"name": "c", "components": [{"type": "RewardSendMsgBtn", "fields": {"msg": "c"}}]},)"
          R"( {"name": "d", "components": [{"type": "SendMsgBtn", "fields": {"msg": "d"}}]})");
    patch("levels/T.scene", R"({"timelineKey": "c",)",
          R"({"timelineKey": "d", "director": {"ref": "tl_b"}, "winState": 2}, {"timelineKey": "c",)");
    // Compares the whole output: the losing "d" must give this one problem and no others, since
    // "c" still wins.
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")),
              "levels/T.scene:9:21: after 'a' the losing choice 'd' would step back to nothing: give 'a' a "
              "follow-up (\"nextDir\") that shows its choices again\n");
}

TEST_F(LevelCheckTest, ABuildListNoLevelCanBePlayedFromIsFoundAndPlaced) {
    struct Case {
        const char* list;
        const char* expected;
    };
    const Case cases[] = {
        {"{\"scenes\": [\n  \"scenes/Start\",\n  \"levels/T\",\n  \"levels/U\"\n]}",
         "build.json:4:3: no scene file levels/U.scene in the assets (build index 2)\n"},
        {"{\"scenes\": [\n  \"scenes/Start\",\n  \"levels/T\",\n  \"levels/T\"\n]}",
         "build.json:4:3: levels/T is listed twice: build index 1 and 2; a level has one build index\n"},
        {"{\"scenes\": [\"scenes/Start\"]}", "build.json:1:12: the build list holds no levels"},
        {"{\"scenes\": [\"scenes/Start\", \"levels/T\"", "build.json:1:39: expected ',' or ']'"},
    };
    for (const Case& c : cases) {
        // The from text is the whole of build.json, so each case replaces the complete file.
        Write("build.json", R"({"scenes": ["scenes/Start", "levels/T"]})", c.list);
        std::string out;
        const std::string cmd =
            std::string(LEVELCHECK_PROGRAM) + " --assets " + dir_.string() + " --all 2>&1";
        // The command ends in 2>&1, so the pipe carries error output as well as normal output.
        FILE* p = popen(cmd.c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, p)) out += buf;
        // The output was read to its end first, so the program cannot be held up by a full pipe
        // while pclose waits for it. pclose returns a wait status, from which WEXITSTATUS takes
        // the exit code.
        EXPECT_EQ(WEXITSTATUS(pclose(p)), 1) << c.list;
        EXPECT_THAT(out, HasSubstr(c.expected)) << c.list;
    }
}

// Durations that would leave a level stuck, and files that are not regular files, are problems with a
// place: nothing is waited on, nothing read without end.
TEST_F(LevelCheckTest, EndlessDurationsAndSpecialFilesAreProblemsNotHangs) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    // 1e400 is too large for a double while 1e30 fits, yet both must meet the same limit of 3600
    // seconds. The third case leaves the timeline's own duration at 1 and stretches a clip, so the
    // problem is placed at the track, column 28.
    const Case cases[] = {
        {"levels/T/b.timeline", R"("duration": 1)", R"("duration": 1e400)",
         "levels/T/b.timeline:1:14: a duration is at most 3600 seconds"},
        {"levels/T/b.timeline", R"("duration": 1)", R"("duration": 1e30)",
         "levels/T/b.timeline:1:14: a duration is at most 3600 seconds"},
        {"levels/T/open.timeline", R"([[0.5, 1]])", R"([[0.5, 1e30]])",
         "levels/T/open.timeline:1:28: a track may reach at most 3600 seconds"},
    };
    for (const Case& c : cases) {
        Write(c.file, c.from, c.to);
        EXPECT_THAT(Lines(levelcheck::CheckLevel("levels/T")), HasSubstr(c.expected)) << c.to;
    }
    struct Special {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* kind;
    };
    // Opening a pipe that has no writer blocks, and /dev/zero has no end, so the checker has to
    // learn the kind of file before it reads. The link shows that the kind reported is that of the
    // target, not of the link.
    const Special specials[] = {
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a named pipe"},
        {"a link to an endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "a device"},
    };
    for (const Special& s : specials) {
        // Tries both a timeline and the scene, since either could be the file that is read.
        for (const char* file : {"levels/T/a.timeline", "levels/T.scene"}) {
            SCOPED_TRACE(std::string(s.what) + " as " + file);
            Write();
            // mkfifo and create_symlink both fail on a name that exists, so the regular file has
            // to go first.
            fs::remove(dir_ / file);
            s.make(dir_ / file);
            // The position is 0:0 because no text was read in which a line could be counted.
            EXPECT_THAT(Lines(levelcheck::CheckLevel("levels/T")),
                        HasSubstr(std::string(file) + ":0:0: cannot read " + (dir_ / file).string() + ": " +
                                  s.kind + ", not a regular file"));
        }
    }
}

// A button inside a template instance is a button of the level: its key comes from the instance's line.
TEST_F(LevelCheckTest, ButtonsInsideTemplateInstancesCount) {
    // Must match the button in kLevel character for character, as Write searches for this exact
    // text.
    const std::string button =
        R"({"name": "c", "components": [{"type": "RewardSendMsgBtn", "fields": {"msg": "c"}}]})";
    // The template's "key" parameter stands for the msg field of its RewardSendMsgBtn, so this
    // instance sends "c" just as the plain button did, and the level stays sound.
    Write("levels/T.scene", button, R"({"template": "prefabs/Choice", "name": "c", "set": {"key": "c"}})");
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")), "");
    Write("levels/T.scene", button, R"({"template": "prefabs/Choice", "name": "c", "set": {"key": "cee"}})");
    // One wrong key gives four problems, in this order: "cee" has no timeline, the entry for "c"
    // has no button, step 2 offers no choice that counts, and so no path wins. Column 64 is the
    // value of "key" in the instance, not a place in the prefab file.
    EXPECT_EQ(Lines(levelcheck::CheckLevel("levels/T")),
              "levels/T.scene:7:64: no timeline for choice 'cee'\n"
              "levels/T.scene:11:21: no button sends choice 'c'\n"
              "levels/T.scene:9:21: after 'a' no choice is shown, yet the level goes on\n"
              "levels/T.scene:8:85: no winning path from the opening timeline\n");
}

TEST_F(LevelCheckTest, TheProgramPrintsOneLinePerProblemAndExitsOneOnAny) {
    // Returns the exit status and leaves the combined output in out, which is emptied first so
    // that one run's lines cannot satisfy the checks of the next.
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
    // The same level can be given as a number, as here, as the path of its scene file or as
    // levels/T; the runs below use the other two.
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
    // The child in the template is called Label, so "Labl" matches nothing. The place is the value
    // of that override, the empty object at column 92.
    EXPECT_EQ(run("levels/T", out), 1);
    EXPECT_THAT(out, HasSubstr("levels/T.scene:7:92: no object 'Labl' in template 'prefabs/Choice'\n"));
    // Without a level to check the status is 2, which sets wrong usage apart from the 1 that means
    // problems were found.
    EXPECT_EQ(run("", out), 2);
    EXPECT_EQ(run("--help", out), 0);
    EXPECT_THAT(out, HasSubstr("usage: levelcheck"));
}

}  // namespace
