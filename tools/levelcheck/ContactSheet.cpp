/*
 * Plays a level headless and draws what its choices lead to on one PNG: three frames of each
 * choice's timeline beside its caption, outcome and key. RunSheets turns names or numbers into
 * build indices and calls MakeContactSheet per level, which runs a Walk, sorts the choice points
 * it found, measures the texts and then draws. Walk goes depth first and gets its games from
 * Session, where the order is Open, then WaitForChoicePoint, Press and Capture for a choice.
 * Engine settings, the log and the current level manager are reached through static calls, so one
 * Session has to be gone before the next is made.
 */
#include "tools/levelcheck/ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "ads/AdsTypes.h"
#include "analytics/AnalyticsTypes.h"
#include "app/crossroads/DrawTargets.h"
#include "app/frontend/Offscreen.h"
#include "engine/audio/AudioTypes.h"
#include "engine/controls/ControlsTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/data/SceneManager.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/platform/Application.h"
#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/InitMgr.h"
#include "game/SendMsgBtn.h"
#include "game/TimeLineMgr.h"
#include "game/levellist/LevelList.h"
#include "game/shop/ShopTypes.h"
#include "l10n/L10nTypes.h"
#include "orbkit/services/TrackerTypes.h"
#include "sdk/ads/AdMediation.h"

namespace fs = std::filesystem;

namespace levelcheck {

// GoesOn shares its answer with whatever value has no case of its own. That matters because
// OutcomeOf casts a plain number from the level to the enum, and an unlisted number then still
// gets a text.
const char* OutcomeName(ChoiceOutcome outcome) {
    switch (outcome) {
        case ChoiceOutcome::Win:
            return "Win";
        case ChoiceOutcome::Lose:
            return "Lose";
        case ChoiceOutcome::GoesOn:
            break;
    }
    return "Goes on";
}

namespace {

// The game is advanced by this fixed step and not by the clock, so a replayed path passes through
// the same moments however slow the machine is.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 540, kScreenHeight = 960;  // the game's reference frame
// Generous bounds in frames: a timeline lasts seconds, an advertisement that plays itself some more.
constexpr int kMaxWaitFrames = 60 * 60;
// A level has a handful of choices; far more means its choices keep bringing new stages.
constexpr size_t kMaxChoices = 64;

// ----- one headless run of the game -----

struct Offer {
    // The key is the message the button sends, by which the choice is found again after a replay;
    // the caption is for the reader alone and may be empty.
    std::string key, caption;
    bool rewarded = false;
};

// A fresh engine with the game's modules over a temporary data folder, playing one level from the start.
class Session {
public:
    // The caller's errorLines is kept by reference and filled while the game runs, so it must
    // outlive the session.
    Session(const std::string& assets, std::vector<std::string>& errorLines) : errorLines_(errorLines) {
        std::error_code ec;
        std::string base = (fs::temp_directory_path(ec) / "levelcheck-sheet-XXXXXX").string();
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        // mkdtemp writes the final name over the X's, which is why it gets a writable,
        // zero-terminated copy. On failure dataDir_ stays empty; a constructor cannot return that,
        // so Open reports it.
        if (mkdtemp(name.data())) dataDir_ = name.data();
        engine::EngineConfig config;
        config.assetsDir = assets;
        config.dataDir = dataDir_;
        config.consoleLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
        // The handler holds this session's address. The destructor clears the handlers, or a later
        // message would be delivered to a session that no longer exists.
        engine::Log::messageReceived.Add([this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Exception) errorLines_.push_back(m);
        });
        engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
        // Every module a level and the game's screens use, as the game registers them.
        engine::RegisterRenderTypes();
        engine::RegisterUITypes();
        engine::RegisterControlsTypes();
        engine::RegisterAudioTypes();
        engine::RegisterParticleTypes();
        engine::RegisterTimelineTypes();
        OrbKit::RegisterTrackerTypes();
        l10n::RegisterTypes();
        analytics::RegisterTypes();
        ads::RegisterTypes();
        game::RegisterTypes();
        shop::RegisterTypes();
        crossroads::RegisterDrawTargets();
        sdk::ads::AdMediation::SetWatchedByPlayer(false);  // advertisements close themselves headless
        shot_ = std::make_unique<frontend::Offscreen>(*engine_);
    }

    ~Session() {
        // The order counts: the offscreen target was built on the engine and goes first, the log
        // handlers are cleared after the engine so that errors during its shutdown are still
        // collected, and the folder goes last, once the engine using it is gone.
        shot_.reset();
        engine_.reset();
        engine::Log::messageReceived.Clear();
        std::error_code ec;
        if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
    }

    // The start-up scene with the level stored as the current one, then "tap to start".
    bool Open(int buildIndex, std::string& error) {
        if (dataDir_.empty()) return Fail(error, "cannot make a temporary data folder");
        // Both settings are written before the scene loads, so that its start-up code finds the
        // wanted level instead of the default of a fresh data folder.
        engine::Settings::SetInt("CURRENT_LEVEL", buildIndex);
        engine::Settings::SetInt("MAX_LEVEL", buildIndex);
        if (!engine::SceneManager::LoadScene(0)) return Fail(error, "the start-up scene does not load");
        // The level counts as up once a TimeLineMgr exists; ten frames are allowed for that.
        if (!StepUntil([] { return static_cast<bool>(TimeLineMgr::current()); }, 10))
            return Fail(error, "the level does not come up from the start-up scene");
        // Thirty frames are half a second of game time, given to the start-up scene before its
        // button is looked for and pressed.
        engine_->StepFrames(30, kFrame);
        auto mgr = InitMgr::current();
        if (!mgr || !mgr->tapToStart) return Fail(error, "no \"tap to start\" button");
        mgr->tapToStart->Press();
        return true;
    }

    // Steps until the level waits for a choice: nothing of the level's own timelines still running, no
    // advertisement over the game, a choice button shown; then a little longer, as a player reads.
    bool WaitForChoicePoint(std::string& error) {
        // The path pressed so far goes into the message, so a level that stalls tells after which
        // choice it did.
        if (!StepUntil([this] { return AtChoicePoint(); }, kMaxWaitFrames))
            return Fail(error, "no choice is shown after " + Describe(path_));
        engine_->StepFrames(20, kFrame);  // past the buttons' press interval
        return true;
    }

    // The choices shown now, in scene order, once each.
    std::vector<Offer> Offered() const {
        std::vector<Offer> offers;
        for (const auto& b : ShownButtons()) {
            // Two shown buttons with the same key are one choice, described by the first of them;
            // otherwise the walk would press and draw it twice.
            if (std::any_of(offers.begin(), offers.end(), [&](const Offer& o) { return o.key == b->msg; }))
                continue;
            Offer o;
            o.key = b->msg;
            o.rewarded = dynamic_cast<RewardSendMsgBtn*>(b.get()) != nullptr;
            if (auto text = b->gameObject()->GetComponentInChildren<engine::Text>())
                o.caption = engine::StripRichText(text->text);
            offers.push_back(std::move(o));
        }
        return offers;
    }

    // The question over the shown choices: the texts beside the buttons (not on them).
    std::string Question() const {
        // One button is enough, as the buttons of a step share a parent: the first with a parent
        // gives the step, and the loop then ends. Texts under a SendMsgBtn are captions and are
        // skipped; the others are joined by a space. Without any the question is empty.
        std::string question;
        for (const auto& b : ShownButtons()) {
            engine::Transform* step = b->transform()->parent();
            if (!step) continue;
            for (const auto& text : step->gameObject()->GetComponentsInChildren<engine::Text>()) {
                if (text->gameObject()->GetComponentInParent<SendMsgBtn>()) continue;
                const std::string t = engine::StripRichText(text->text);
                if (!t.empty()) question += (question.empty() ? "" : " ") + t;
            }
            break;
        }
        return question;
    }

    // Presses the choice and steps until its timeline plays (a rewarded one after its advertisement).
    bool Press(const std::string& key, std::string& error) {
        // The game must stand at a choice point, since the button is looked up among those shown
        // now. A missing button or timeline is reported before anything is pressed or added to the
        // path.
        engine::Ref<SendMsgBtn> button;
        for (const auto& b : ShownButtons())
            if (b->msg == key) button = b;
        const TimeLineData* entry = Entry(key);
        if (!button || !button->_button) return Fail(error, "the choice '" + key + "' is not shown");
        if (!entry || !entry->director) return Fail(error, "the choice '" + key + "' has no timeline");
        path_.push_back(key);
        button->_button->Press();
        engine::TimelinePlayer& player = *entry->director;
        // Both conditions are needed: the timeline has to be running, and an advertisement still
        // on screen would cover the frames Capture takes next.
        if (!StepUntil([&] { return player.isPlaying() && !sdk::ads::AdMediation::IsShowing(); },
                       kMaxWaitFrames))
            return Fail(error, "the timeline of '" + key + "' never plays");
        return true;
    }

    // The pressed choice's timeline at its start, middle and end (the last frame before it ends).
    bool Capture(const std::string& key, frontend::Surface (&frames)[SheetLayout::kFramesPerRow],
                 double (&times)[SheetLayout::kFramesPerRow]) {
        // Call it right after a successful Press of the same key: Press has checked that the entry
        // and its director exist, and here they are used without a check.
        engine::TimelinePlayer& player = *Entry(key)->director;
        const double duration = player.duration();
        // For a timeline of 2 s the targets are 0, 1 and about 1.983 s. The last stays one frame
        // short of the end, where the timeline still plays; max keeps it from going negative when
        // the timeline is shorter than a frame.
        const double targets[SheetLayout::kFramesPerRow] = {0, duration / 2,
                                                            std::max(0.0, duration - kFrame)};
        for (int i = 0; i < SheetLayout::kFramesPerRow; ++i) {
            // Stops one step before the target, because the drawn step below advances time too.
            // For a target of 1 s it leaves at about 0.983 and the picture is taken at about 1.0.
            // A timeline that stops early ends the loop as well.
            for (int f = 0; f < kMaxWaitFrames && player.isPlaying() && player.time() + kFrame < targets[i];
                 ++f)
                engine_->Step(kFrame);
            // The frame is asked for before the step and read after it. The time is also read
            // after the step, so the label on the sheet belongs to the picture.
            shot_->RenderNextFrame();
            engine_->Step(kFrame);
            times[i] = player.time();
            frames[i] = shot_->frame();
        }
        return true;
    }

    // A key without an entry counts as going on. The number stored in the level is cast as it
    // stands.
    ChoiceOutcome OutcomeOf(const std::string& key) const {
        const TimeLineData* e = Entry(key);
        return e ? static_cast<ChoiceOutcome>(e->winState) : ChoiceOutcome::GoesOn;
    }

private:
    // Returns false so that a caller can set the message and leave in one statement.
    static bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }
    // The keys a and b give 'a' > 'b'.
    static std::string Describe(const std::vector<std::string>& path) {
        if (path.empty()) return "the opening";
        std::string s;
        for (const auto& k : path) s += (s.empty() ? "'" : " > '") + k + "'";
        return s;
    }
    // Tests before each step and once more after the last, so a condition that already holds costs
    // no frame and one that the last step fulfils still counts.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->Step(kFrame);
        }
        return done();
    }

    // A button counts as shown when it and its parents are active, so switching off a whole step
    // hides the buttons in it.
    static std::vector<engine::Ref<SendMsgBtn>> ShownButtons() {
        std::vector<engine::Ref<SendMsgBtn>> shown;
        for (auto& b : engine::FindObjectsOfType<SendMsgBtn>())
            if (b->gameObject()->activeInHierarchy()) shown.push_back(b);
        return shown;
    }
    // The pointer leads into the running level's own list, so use it at once and do not keep it
    // past that level. Null means no level is up or the key is unknown.
    static const TimeLineData* Entry(const std::string& key) {
        auto director = TimeLineMgr::current();
        if (!director) return nullptr;
        for (const TimeLineData& d : director->_datas)
            if (d.timelineKey == key) return &d;
        return nullptr;
    }
    static bool AtChoicePoint() {
        auto director = TimeLineMgr::current();
        if (!director || sdk::ads::AdMediation::IsShowing()) return false;
        // A player may still report that it is playing while it holds its last frame. Comparing
        // the time with the duration counts it as finished; otherwise the wait for a choice would
        // run to its limit.
        auto running = [](const engine::Ref<engine::TimelinePlayer>& p) {
            return p && p->isPlaying() && p->time() < p->duration();
        };
        if (running(director->fistDir)) return false;
        for (const TimeLineData& d : director->_datas)
            if (running(d.director) || running(d.nextDir)) return false;
        return !ShownButtons().empty();
    }

    std::vector<std::string>& errorLines_;
    std::string dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<frontend::Offscreen> shot_;
    // Keys pressed in this game, used to word error messages; Walk keeps its own path for replays.
    std::vector<std::string> path_;
};

// ----- walking every path -----

struct Captured {
    Offer offer;
    ChoiceOutcome outcome = ChoiceOutcome::GoesOn;
    frontend::Surface thumbs[SheetLayout::kFramesPerRow];
    double times[SheetLayout::kFramesPerRow] = {};
};

// depth is the number of choices pressed before this point, 0 for the one after the opening; found
// is its place in the order of the walk.
struct Point {
    size_t depth = 0, found = 0;
    std::string question;
    std::vector<Captured> choices;
};

// A frame shrunk to a thumbnail, each thumbnail pixel the mean of the frame's pixels under it.
frontend::Surface Shrink(const frontend::Surface& frame) {
    frontend::Surface out;
    out.Resize(SheetLayout::kThumbWidth, SheetLayout::kThumbHeight);
    // An empty frame would give no pixels to average, so the thumbnail is returned just as Resize
    // left it.
    if (frame.width <= 0 || frame.height <= 0) return out;
    for (int y = 0; y < out.height; ++y) {
        // The box of source rows runs from y0 up to but not including y1. Shrinking 540 pixels to
        // 180, for instance, pixel 1 would cover 3 to 5. When the frame is smaller than the
        // thumbnail both ends can fall together; max then keeps one pixel in the box, so the
        // division by n below never has a zero divisor.
        const int y0 = y * frame.height / out.height,
                  y1 = std::max(y0 + 1, (y + 1) * frame.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * frame.width / out.width,
                      x1 = std::max(x0 + 1, (x + 1) * frame.width / out.width);
            // 32 bits suffice: even a whole frame of 540 x 960 in one box would sum to at most
            // 518400 * 255 = 132192000.
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = frame.pixels[static_cast<size_t>(sy) * frame.width + sx];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            // The result is made opaque; the alpha of the frame is ignored.
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                0xFF000000u | (r / n) << 16 | (g / n) << 8 | (b / n);
        }
    }
    return out;
}

// Explores the level depth first. A game cannot be wound back to an earlier choice point, so each
// further choice of a point is reached by starting afresh and pressing the same path again.
class Walk {
public:
    Walk(const std::string& assets, int buildIndex, std::vector<std::string>& errorLines)
        : assets_(assets), buildIndex_(buildIndex), errorLines_(errorLines) {}

    // Every choice point reachable from the opening, each choice of it pressed once.
    bool Run(std::string& error) {
        auto session = Start({}, error);
        return session && Visit(std::move(session), {}, error);
    }

    // MakeContactSheet keeps pointers to these points, so the walk has to live until the sheet is
    // drawn.
    std::deque<Point>& points() { return points_; }

private:
    // A fresh game at the level, with `path` pressed: it waits at the choice point after it.
    std::unique_ptr<Session> Start(const std::vector<std::string>& path, std::string& error) {
        auto session = std::make_unique<Session>(assets_, errorLines_);
        if (!session->Open(buildIndex_, error)) return nullptr;
        // Each press needs its own wait, as Press finds a button only while it is shown. A failure
        // gives null, with the reason in error.
        for (const std::string& key : path)
            if (!session->WaitForChoicePoint(error) || !session->Press(key, error)) return nullptr;
        if (!session->WaitForChoicePoint(error)) return nullptr;
        return session;
    }

    // `session` waits at the choice point reached through `path`. Each choice is pressed in a game of its
    // own (the one given for the first, a replay of the path for the others); a choice that goes on leads
    // on to the next point in the same game.
    bool Visit(std::unique_ptr<Session> session, const std::vector<std::string>& path, std::string& error) {
        const std::vector<Offer> offers = session->Offered();
        std::vector<std::string> keys;
        for (const Offer& o : offers) keys.push_back(o.key);
        // Sorted, so that the same choices in another order give the same id. The line break after
        // each key keeps the keys a, bc apart from ab, c.
        std::sort(keys.begin(), keys.end());
        std::string id;
        for (const auto& k : keys) id += k + '\n';
        // A point is known by its set of keys. Coming back to one is no error: it ends this
        // branch, and so a chain of choices that leads back to an earlier point ends too.
        if (!seen_.insert(id).second) return true;  // reached along another path already
        // The recursion below appends more points, so this one is addressed by its index from here
        // on.
        const size_t index = points_.size();
        points_.push_back({path.size(), index, session->Question(), {}});
        for (size_t i = 0; i < offers.size(); ++i) {
            if (++choices_ > kMaxChoices) {
                error = "more than " + std::to_string(kMaxChoices) + " choices along the level's paths";
                return false;
            }
            // Only the first choice finds the given session still there. Later rounds find null,
            // because the session was reset or handed on, and replay the path.
            if (!session && !(session = Start(path, error))) return false;
            Captured c;
            c.offer = offers[i];
            // Asked before the press, while the game still stands at the choice point and the
            // level's entries are there to read.
            c.outcome = session->OutcomeOf(c.offer.key);
            frontend::Surface frames[SheetLayout::kFramesPerRow];
            if (!session->Press(c.offer.key, error) || !session->Capture(c.offer.key, frames, c.times))
                return false;
            for (int f = 0; f < SheetLayout::kFramesPerRow; ++f) c.thumbs[f] = Shrink(frames[f]);
            points_[index].choices.push_back(std::move(c));
            if (points_[index].choices.back().outcome == ChoiceOutcome::GoesOn) {
                std::vector<std::string> next = path;
                next.push_back(offers[i].key);
                if (!session->WaitForChoicePoint(error)) return false;
                // The session moves into the deeper visit and is destroyed in there, so no other
                // game is alive when the next round starts one.
                if (!Visit(std::move(session), next, error)) return false;
            }
            session.reset();  // one engine at a time
        }
        return true;
    }

    std::string assets_;
    int buildIndex_ = 0;
    std::vector<std::string>& errorLines_;
    std::deque<Point> points_;
    // Ids of the points visited so far, as Visit builds them from the sorted keys.
    std::set<std::string> seen_;
    size_t choices_ = 0;
};

// ----- drawing the sheet -----

constexpr uint32_t kPaper = 0xFFF3F1EC, kInk = 0xFF212121, kMuted = 0xFF6D6D6D, kBar = 0xFF37474F,
                   kWhite = 0xFFFFFFFF, kFrameEdge = 0xFF9E9E9E;

// Colours are packed as alpha, red, green, blue from the top byte down: green for a win, red for a
// loss, blue for the rest.
uint32_t OutcomeColour(ChoiceOutcome o) {
    switch (o) {
        case ChoiceOutcome::Win:
            return 0xFF2E7D32;
        case ChoiceOutcome::Lose:
            return 0xFFC62828;
        case ChoiceOutcome::GoesOn:
            break;
    }
    return 0xFF1565C0;
}

// The rectangle is cut to the surface first, so it may lie partly or wholly outside; right and
// bottom ends are exclusive.
void FillRect(frontend::Surface& s, int left, int top, int width, int height, uint32_t argb) {
    for (int y = std::max(0, top); y < std::min(s.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(s.width, left + width); ++x)
            s.pixels[static_cast<size_t>(y) * s.width + x] = argb;
}

// The edge is a filled rectangle one pixel larger on each side, covered by the image afterwards.
// It therefore lies outside the image's own place, and neighbours need that pixel free.
void Blit(frontend::Surface& s, const frontend::Surface& img, int left, int top) {
    FillRect(s, left - 1, top - 1, img.width + 2, img.height + 2, kFrameEdge);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (left + x >= 0 && left + x < s.width && top + y >= 0 && top + y < s.height)
                s.pixels[static_cast<size_t>(top + y) * s.width + left + x] =
                    img.pixels[static_cast<size_t>(y) * img.width + x];
}

// Text in a box whose top-left corner is (left, top) pixels from the sheet's top-left; returns its height.
int DrawText(frontend::Surface& s, engine::Font& font, const std::string& text, int left, int top, int px,
             int boxWidth, uint32_t argb) {
    engine::TextLayoutSettings settings;
    settings.pixelSize = px;
    settings.boxWidth = static_cast<float>(boxWidth);
    // Tall enough not to limit the text: only the width wraps lines, and the height comes back
    // from the layout.
    settings.boxHeight = 10000;
    settings.alignment = engine::TextAnchor::UpperLeft;
    engine::TextLayout layout;
    font.Layout(text, settings, layout);
    const frontend::Tint tint = frontend::Tint::From(engine::Color(
        ((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f, 1.0f));
    const float topY = static_cast<float>(s.height - top);  // the raster's y runs up from the bottom row
    for (const engine::PlacedGlyph& g : layout.glyphs) {
        const int x = static_cast<int>(std::lround(left + g.x)) + g.glyph->left;
        // On a sheet of 1000 rows, a text at top 100 with a glyph at g.y 20 gets its baseline at
        // 1000 - 100 - 20 = 880 rows from the bottom.
        const int baseline = static_cast<int>(std::lround(topY - g.y));
        frontend::DrawCoverage(s, frontend::ClipBox::Of(s), g.glyph->coverage.data(), g.glyph->width,
                               g.glyph->height, x, baseline + g.glyph->top - 1, tint);
    }
    // Comes from the layout and not from the surface, which lets the caller measure on a surface
    // of one pixel. Rounded up so that the next item does not touch the last line.
    return static_cast<int>(std::ceil(layout.height));
}

std::string Seconds(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", t);
    return buf;
}

}  // namespace

// buildIndex decides which level is played; the level name only goes into the title and messages,
// so the two must belong together. On failure the result comes back early with error set.
SheetResult MakeContactSheet(const std::string& assetsDir, const std::string& level, int buildIndex,
                             const std::string& pngFile) {
    SheetResult result;
    // The game's own language for the captions, whatever the machine's locale says.
    engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
    // The sessions write logged errors straight into the result, so they reach the caller even
    // when the walk fails.
    Walk walk(assetsDir, buildIndex, result.errorLines);
    std::string error;
    if (!walk.Run(error)) {
        result.error = level + ": " + error;
        return result;
    }
    auto regular = engine::Font::LoadFile(assetsDir + "/fonts/DejaVuSans.ttf");
    auto bold = engine::Font::LoadFile(assetsDir + "/fonts/DejaVuSans-Bold.ttf");
    if (!regular) {
        result.error = level + ": cannot read the font " + assetsDir + "/fonts/DejaVuSans.ttf";
        return result;
    }
    // Only the regular font is required; without the bold one the headings are drawn in regular.
    if (!bold) bold = regular;

    // Choice points by how deep they lie, then in the order they were found.
    std::vector<Point*> points;
    for (Point& p : walk.points()) points.push_back(&p);
    // Depth first order would put a point two choices deep under the first choice ahead of the one
    // right after the second choice.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point* a, const Point* b) { return a->depth < b->depth; });
    size_t choices = 0;
    for (const Point* p : points) {
        result.questions.push_back(p->question);
        choices += p->choices.size();
    }

    using L = SheetLayout;
    const int inner = L::kWidth - 2 * L::kMargin;
    const std::string title = "Level " + std::to_string(buildIndex) + "  \xC2\xB7  " + level;
    const std::string summary = std::to_string(points.size()) +
                                (points.size() == 1 ? " choice point, " : " choice points, ") +
                                std::to_string(choices) + (choices == 1 ? " choice" : " choices") +
                                "; frames at each choice's start, middle and end";
    // Measured first (text heights), drawn second.
    frontend::Surface probe;
    // Glyphs are clipped to this single pixel; only the returned heights are of use.
    probe.Resize(1, 1);
    // This pass and the drawing pass below must use the same fonts, sizes, widths and gaps (6, 8
    // and 4 pixels). Change one without the other and the header overlaps the rows or leaves a
    // hole.
    int header = L::kMargin;
    header += DrawText(probe, *bold, title, 0, 0, 26, inner, kInk) + 6;
    header += DrawText(probe, *regular, summary, 0, 0, 14, inner, kMuted) + 8;
    std::vector<int> questionHeights;
    for (size_t i = 0; i < points.size(); ++i) {
        questionHeights.push_back(DrawText(probe, *regular,
                                           "Q" + std::to_string(i + 1) + "  " + points[i]->question, 0, 0, 17,
                                           inner, kInk));
        header += questionHeights.back() + 4;
    }
    header += L::kGap;
    int height = header;
    // Two points with three and two choices, for example, take two point heights and five row
    // heights.
    for (const Point* p : points)
        height += L::kPointHeight + static_cast<int>(p->choices.size()) * L::kRowHeight;
    height += L::kMargin;

    frontend::Surface sheet;
    sheet.Resize(L::kWidth, height);
    sheet.Clear(kPaper);
    int y = L::kMargin;
    y += DrawText(sheet, *bold, title, L::kMargin, y, 26, inner, kInk) + 6;
    y += DrawText(sheet, *regular, summary, L::kMargin, y, 14, inner, kMuted) + 8;
    for (size_t i = 0; i < points.size(); ++i) {
        DrawText(sheet, *regular, "Q" + std::to_string(i + 1) + "  " + points[i]->question, L::kMargin, y, 17,
                 inner, kInk);
        y += questionHeights[i] + 4;
    }
    // The rows start at the measured header, which includes the gap after the last question, and
    // not where the drawing above happened to stop.
    y = header;
    result.headerHeight = header;
    for (size_t i = 0; i < points.size(); ++i) {
        const Point& p = *points[i];
        // The bar is 6 pixels shorter than the space set aside for it, which leaves a strip of
        // paper above the first row.
        FillRect(sheet, 0, y, L::kWidth, L::kPointHeight - 6, kBar);
        DrawText(sheet, *bold, "Q" + std::to_string(i + 1) + "  " + p.question, L::kMargin, y + 6, 16, inner,
                 kWhite);
        y += L::kPointHeight;
        for (const Captured& c : p.choices) {
            // The row's number counts from 1 and matches both the Q label and the place in
            // result.questions; y is the row's top edge on the sheet.
            SheetRow row{static_cast<int>(i + 1), c.offer.key, c.offer.caption,
                         c.offer.rewarded,        c.outcome,   y};
            // ly runs down the label column on its own, so a caption of several lines pushes the
            // badge and notes down while the row keeps its fixed height.
            int ly = y + L::kFrameLabelHeight;
            ly += DrawText(sheet, *bold, c.offer.caption.empty() ? "(no caption)" : c.offer.caption,
                           L::kMargin, ly, 19, L::kLabelWidth - 14, kInk) +
                  10;
            const std::string outcome = OutcomeName(c.outcome);
            FillRect(sheet, L::kMargin, ly, 110, 28, OutcomeColour(c.outcome));
            DrawText(sheet, *bold, outcome, L::kMargin + 10, ly + 6, 15, 100, kWhite);
            // 28 pixels of badge and a gap of 10.
            ly += 38;
            if (c.offer.rewarded)
                ly += DrawText(sheet, *regular, "rewarded: an advertisement plays first", L::kMargin, ly, 13,
                               L::kLabelWidth - 14, kMuted) +
                      6;
            DrawText(sheet, *regular, "key: " + c.offer.key, L::kMargin, ly, 13, L::kLabelWidth - 14, kMuted);
            static constexpr const char* kWhen[L::kFramesPerRow] = {"start", "middle", "end"};
            for (int f = 0; f < L::kFramesPerRow; ++f) {
                DrawText(sheet, *regular, std::string(kWhen[f]) + "  " + Seconds(c.times[f]), L::FrameLeft(f),
                         y + 3, 13, L::kThumbWidth, kMuted);
                Blit(sheet, c.thumbs[f], L::FrameLeft(f), y + L::kFrameLabelHeight);
            }
            result.rows.push_back(std::move(row));
            y += L::kRowHeight;
        }
    }

    std::string writeError;
    if (!frontend::WriteSurfacePng(sheet, pngFile, writeError)) {
        result.error = "cannot write " + pngFile + ": " + writeError;
        return result;
    }
    result.width = sheet.width;
    result.height = sheet.height;
    return result;
}

// Returns 0 when each sheet was made, 1 when the output folder or a sheet failed, and 2 when a
// name is unknown or no level is left. Names are resolved before the first sheet is begun, so a
// wrong one costs no drawing time.
int RunSheets(const std::string& assetsDir, bool all, const std::vector<std::string>& named,
              const std::string& outDir, std::ostream& out, std::ostream& err) {
    const game::LevelList list = game::LevelList::Read(assetsDir);
    if (!list.ok()) err << "levelcheck: " << list.Summary() << "\n";
    // Build indices: the game opens a level by its place in the build list.
    std::vector<std::pair<std::string, int>> levels;
    // Places count from 1, as scene 0 is the start-up scene. An empty entry is skipped but keeps
    // its number, so the levels after it do not shift.
    if (all)
        for (int i = 1; i <= list.count(); ++i)
            if (!list.levels()[size_t(i - 1)].empty()) levels.emplace_back(list.levels()[size_t(i - 1)], i);
    for (const std::string& n : named) {
        int index = 0;
        // A name of digits only is a place in the list: 12 means the twelfth level. More than six
        // digits are turned into 0, hence unknown, before strtol could overflow.
        if (!n.empty() && n.find_first_not_of("0123456789") == std::string::npos) {
            const long v = n.size() > 6 ? 0 : std::strtol(n.c_str(), nullptr, 10);
            if (v >= 1 && v <= list.count()) index = static_cast<int>(v);
        } else {
            const auto& l = list.levels();
            // A name found at offset 2 is the third level, index 3.
            if (auto it = std::find(l.begin(), l.end(), n); it != l.end())
                index = static_cast<int>(it - l.begin()) + 1;
        }
        if (index == 0) {
            err << "levelcheck: no level '" << n << "' in the build list (" << assetsDir << "/"
                << game::LevelList::kFile << ")\n";
            return 2;
        }
        levels.emplace_back(list.levels()[size_t(index - 1)], index);
    }
    if (levels.empty()) {
        err << "levelcheck: no level to make a sheet of\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // The folder itself decides and not the result of creating it, since a folder that was there
    // before is just as good.
    if (!fs::is_directory(outDir)) {
        err << "levelcheck: cannot write to " << outDir << ": "
            << (ec ? ec.message() : std::string("not a folder")) << "\n";
        return 1;
    }
    int failed = 0;
    for (const auto& [level, index] : levels) {
        const std::string file = (fs::path(outDir) / (fs::path(level).filename().string() + ".png")).string();
        const SheetResult r = MakeContactSheet(assetsDir, level, index, file);
        // Replaying a path logs the same errors again; the set prints each line once per level.
        for (const std::string& line : std::set<std::string>(r.errorLines.begin(), r.errorLines.end()))
            err << "levelcheck: " << level << ": the game logged an error: " << line << "\n";
        if (!r.error.empty()) {
            err << "levelcheck: " << r.error << "\n";
            // One failed level does not stop the others; it only changes the exit code.
            ++failed;
            continue;
        }
        // The size is rounded up to whole kilobytes: 2049 bytes print as 3 KB.
        out << file << ": " << r.rows.size() << " choices at " << r.questions.size() << " choice points, "
            << r.width << " x " << r.height << ", " << (fs::file_size(file, ec) + 1023) / 1024 << " KB\n";
    }
    return failed ? 1 : 0;
}

}  // namespace levelcheck
