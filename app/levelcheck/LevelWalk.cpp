#include "app/levelcheck/LevelWalk.h"

#include <algorithm>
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
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/timeline/TimelineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITypes.h"
#include "game/GameTypes.h"
#include "game/InitMgr.h"
#include "game/SendMsgBtn.h"
#include "game/TimeLineMgr.h"
#include "game/shop/ShopTypes.h"
#include "l10n/L10nTypes.h"
#include "orbkit/services/TrackerTypes.h"
#include "sdk/ads/AdMediation.h"

namespace fs = std::filesystem;

namespace levelcheck {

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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 540, kScreenHeight = 960;  // the game's reference frame
// Generous bounds in frames: a timeline lasts seconds, an advertisement that plays itself some more.
constexpr int kMaxWaitFrames = 60 * 60;
// A level has a handful of choices; far more means its choices keep bringing new stages.
constexpr size_t kMaxChoices = 64;

// ----- one headless run of the game -----

struct Offer {
    std::string key, caption;
    bool rewarded = false;
};

// A fresh engine with the game's modules over a temporary data folder, playing one level from the start.
class Session {
public:
    Session(const std::string& assets, std::vector<std::string>& errorLines) : errorLines_(errorLines) {
        std::error_code ec;
        std::string base = (fs::temp_directory_path(ec) / "levelcheck-sheet-XXXXXX").string();
        std::vector<char> name(base.begin(), base.end());
        name.push_back('\0');
        if (mkdtemp(name.data())) dataDir_ = name.data();
        engine::EngineConfig config;
        config.assetsDir = assets;
        config.dataDir = dataDir_;
        config.consoleLog = false;
        engine_ = std::make_unique<engine::Engine>(config);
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
        shot_.reset();
        engine_.reset();
        engine::Log::messageReceived.Clear();
        std::error_code ec;
        if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
    }

    // The start-up scene with the level stored as the current one, then "tap to start".
    bool Open(int buildIndex, std::string& error) {
        if (dataDir_.empty()) return Fail(error, "cannot make a temporary data folder");
        engine::Settings::SetInt("CURRENT_LEVEL", buildIndex);
        engine::Settings::SetInt("MAX_LEVEL", buildIndex);
        if (!engine::SceneManager::LoadScene(0)) return Fail(error, "the start-up scene does not load");
        if (!StepUntil([] { return static_cast<bool>(TimeLineMgr::current()); }, 10))
            return Fail(error, "the level does not come up from the start-up scene");
        engine_->StepFrames(30, kFrame);
        auto mgr = InitMgr::current();
        if (!mgr || !mgr->tapToStart) return Fail(error, "no \"tap to start\" button");
        mgr->tapToStart->Press();
        return true;
    }

    // Steps until the level waits for a choice: nothing of the level's own timelines still running, no
    // advertisement over the game, a choice button shown; then a little longer, as a player reads.
    bool WaitForChoicePoint(std::string& error) {
        if (!StepUntil([this] { return AtChoicePoint(); }, kMaxWaitFrames))
            return Fail(error, "no choice is shown after " + Describe(path_));
        engine_->StepFrames(20, kFrame);  // past the buttons' press interval
        return true;
    }

    // The choices shown now, in scene order, once each.
    std::vector<Offer> Offered() const {
        std::vector<Offer> offers;
        for (const auto& b : ShownButtons()) {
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

    // The question over the shown choices: the shown texts nearest to the first button that are not on a
    // button, from its parent up to (not including) its canvas, however deep the buttons are grouped.
    std::string Question() const {
        const auto buttons = ShownButtons();
        if (buttons.empty()) return "";
        for (engine::Transform* t = buttons.front()->transform()->parent(); t; t = t->parent()) {
            if (t->gameObject()->GetComponent<engine::Canvas>()) break;
            std::string question;
            for (const auto& text : t->gameObject()->GetComponentsInChildren<engine::Text>()) {
                if (text->gameObject()->GetComponentInParent<SendMsgBtn>()) continue;
                const std::string line = engine::StripRichText(text->text);
                if (!line.empty()) question += (question.empty() ? "" : " ") + line;
            }
            if (!question.empty()) return question;
        }
        return "";
    }

    // Presses the choice and steps until its timeline plays (a rewarded one after its advertisement).
    bool Press(const std::string& key, std::string& error) {
        engine::Ref<SendMsgBtn> button;
        for (const auto& b : ShownButtons())
            if (b->msg == key) button = b;
        const TimeLineData* entry = Entry(key);
        if (!button || !button->_button) return Fail(error, "the choice '" + key + "' is not shown");
        if (!entry || !entry->director) return Fail(error, "the choice '" + key + "' has no timeline");
        path_.push_back(key);
        button->_button->Press();
        engine::TimelinePlayer& player = *entry->director;
        if (!StepUntil([&] { return player.isPlaying() && !sdk::ads::AdMediation::IsShowing(); },
                       kMaxWaitFrames))
            return Fail(error, "the timeline of '" + key + "' never plays");
        return true;
    }

    // The pressed choice's timeline at its start, middle and end (the last frame before it ends).
    bool Capture(const std::string& key, frontend::Surface (&frames)[kFramesPerChoice],
                 double (&times)[kFramesPerChoice]) {
        engine::TimelinePlayer& player = *Entry(key)->director;
        const double duration = player.duration();
        const double targets[kFramesPerChoice] = {0, duration / 2, std::max(0.0, duration - kFrame)};
        for (int i = 0; i < kFramesPerChoice; ++i) {
            for (int f = 0; f < kMaxWaitFrames && player.isPlaying() && player.time() + kFrame < targets[i];
                 ++f)
                engine_->Step(kFrame);
            shot_->RenderNextFrame();
            engine_->Step(kFrame);
            times[i] = player.time();
            frames[i] = shot_->frame();
        }
        return true;
    }

    ChoiceOutcome OutcomeOf(const std::string& key) const {
        const TimeLineData* e = Entry(key);
        return e ? static_cast<ChoiceOutcome>(e->winState) : ChoiceOutcome::GoesOn;
    }

private:
    static bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }
    static std::string Describe(const std::vector<std::string>& path) {
        if (path.empty()) return "the opening";
        std::string s;
        for (const auto& k : path) s += (s.empty() ? "'" : " > '") + k + "'";
        return s;
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->Step(kFrame);
        }
        return done();
    }

    static std::vector<engine::Ref<SendMsgBtn>> ShownButtons() {
        std::vector<engine::Ref<SendMsgBtn>> shown;
        for (auto& b : engine::FindObjectsOfType<SendMsgBtn>())
            if (b->gameObject()->activeInHierarchy()) shown.push_back(b);
        return shown;
    }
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
    std::vector<std::string> path_;
};

// ----- walking every path -----

// A frame shrunk to a thumbnail, each thumbnail pixel the mean of the frame's pixels under it.
frontend::Surface Shrink(const frontend::Surface& frame, ThumbSize size) {
    frontend::Surface out;
    out.Resize(size.width, size.height);
    if (frame.width <= 0 || frame.height <= 0) return out;
    for (int y = 0; y < out.height; ++y) {
        const int y0 = y * frame.height / out.height,
                  y1 = std::max(y0 + 1, (y + 1) * frame.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * frame.width / out.width,
                      x1 = std::max(x0 + 1, (x + 1) * frame.width / out.width);
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t p = frame.pixels[static_cast<size_t>(sy) * frame.width + sx];
                    r += (p >> 16) & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += p & 0xFF;
                    ++n;
                }
            out.pixels[static_cast<size_t>(y) * out.width + x] =
                0xFF000000u | (r / n) << 16 | (g / n) << 8 | (b / n);
        }
    }
    return out;
}

class Walk {
public:
    Walk(const std::string& assets, int buildIndex, ThumbSize thumb, std::vector<std::string>& errorLines)
        : assets_(assets), buildIndex_(buildIndex), thumb_(thumb), errorLines_(errorLines) {}

    // Every choice point reachable from the opening, each choice of it pressed once.
    bool Run(std::string& error) {
        auto session = Start({}, error);
        return session && Visit(std::move(session), {}, error);
    }

    std::deque<ChoicePoint>& points() { return points_; }

private:
    // A fresh game at the level, with `path` pressed: it waits at the choice point after it.
    std::unique_ptr<Session> Start(const std::vector<std::string>& path, std::string& error) {
        auto session = std::make_unique<Session>(assets_, errorLines_);
        if (!session->Open(buildIndex_, error)) return nullptr;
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
        std::sort(keys.begin(), keys.end());
        std::string id;
        for (const auto& k : keys) id += k + '\n';
        if (!seen_.insert(id).second) return true;  // reached along another path already
        const size_t index = points_.size();
        points_.push_back({path.size(), session->Question(), {}});
        for (size_t i = 0; i < offers.size(); ++i) {
            if (++choices_ > kMaxChoices) {
                error = "more than " + std::to_string(kMaxChoices) + " choices along the level's paths";
                return false;
            }
            if (!session && !(session = Start(path, error))) return false;
            ChoiceFrames c;
            c.key = offers[i].key;
            c.caption = offers[i].caption;
            c.rewarded = offers[i].rewarded;
            c.outcome = session->OutcomeOf(c.key);
            frontend::Surface frames[kFramesPerChoice];
            if (!session->Press(c.key, error) || !session->Capture(c.key, frames, c.times)) return false;
            for (int f = 0; f < kFramesPerChoice; ++f) c.thumbs[f] = Shrink(frames[f], thumb_);
            points_[index].choices.push_back(std::move(c));
            if (points_[index].choices.back().outcome == ChoiceOutcome::GoesOn) {
                std::vector<std::string> next = path;
                next.push_back(offers[i].key);
                if (!session->WaitForChoicePoint(error)) return false;
                if (!Visit(std::move(session), next, error)) return false;
            }
            session.reset();  // one engine at a time
        }
        return true;
    }

    std::string assets_;
    int buildIndex_ = 0;
    ThumbSize thumb_;
    std::vector<std::string>& errorLines_;
    std::deque<ChoicePoint> points_;
    std::set<std::string> seen_;
    size_t choices_ = 0;
};

}  // namespace

bool WalkLevel(const std::string& assetsDir, int buildIndex, ThumbSize thumb,
               std::vector<ChoicePoint>& points, std::vector<std::string>& errorLines, std::string& error) {
    // The game's own language for the captions, whatever the machine's locale says.
    engine::Application::OverrideSystemLanguage(engine::SystemLanguage::English);
    Walk walk(assetsDir, buildIndex, thumb, errorLines);
    if (!walk.Run(error)) return false;
    points.assign(std::make_move_iterator(walk.points().begin()),
                  std::make_move_iterator(walk.points().end()));
    std::stable_sort(points.begin(), points.end(),
                     [](const ChoicePoint& a, const ChoicePoint& b) { return a.depth < b.depth; });
    return true;
}

}  // namespace levelcheck
