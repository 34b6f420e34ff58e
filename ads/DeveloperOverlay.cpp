/*
 * Builds a text panel over the game and keeps its content current. Update measures every frame and
 * handles the key; while the panel shows, it writes Describe's result into the label. Describe
 * reads the ad adapter, the analytics SDK and Settings afresh on each call, so the frame history
 * is the only data kept here. Open is what connects the panel and the label; without them
 * SetVisible does nothing.
 */
#include "ads/DeveloperOverlay.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ads/AdsMgr.h"
#include "ads/MaxAdsMgr.h"
#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/DrawStats.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/analytics/AnalyticsSdk.h"

using engine::Settings;
using sdk::ads::AdKind;
using sdk::ads::AdMediation;

namespace {

// Null for an object with a plain transform. Open uses the result unchecked, and only after adding
// the Image or Text.
engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

std::string AdLine(const char* title, AdKind kind, const std::string& unit, float retryIn) {
    std::string state = sdk::ads::AdStateName(AdMediation::StateOf(kind, unit));
    // A negative value means no reload is waiting. Otherwise the delay replaces the SDK state: 3.5
    // gives "rewarded: retry delay 3.5 s".
    if (retryIn >= 0) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "retry delay %.1f s", retryIn);
        state = buffer;
    }
    return std::string(title) + ": " + state + "\n";
}

}  // namespace

engine::Ref<DeveloperOverlay> DeveloperOverlay::Open() {
    if (auto existing = engine::GameObject::Find("DeveloperOverlay"))
        if (auto overlay = existing->GetComponent<DeveloperOverlay>()) return overlay;
    auto root = engine::GameObject::Create("DeveloperOverlay");
    engine::Object::DontDestroyOnLoad(root.get());
    root->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    auto panel = engine::GameObject::Create("Panel", root->transform());
    auto back = panel->AddComponent<engine::Image>();
    back->color = engine::Color(0, 0, 0, 0.72f);
    back->raycastTarget = false;
    Rect(panel.get())->SetLayout({0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f});
    auto label = engine::GameObject::Create("Text", panel->transform());
    auto text = label->AddComponent<engine::Text>();
    text->fontSize = 16;
    text->color = engine::Color(0.7f, 1, 0.7f, 1);
    text->raycastTarget = false;
    Rect(label.get())->SetLayout({0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f});
    auto overlay = root->AddComponent<DeveloperOverlay>();
    overlay->panel_ = panel;
    overlay->text_ = text;
    // Only the panel is switched off. The root stays active so that Update goes on running, which
    // both F1 and the frame history need.
    panel->SetActive(false);
    return overlay;
}

bool DeveloperOverlay::visible() const {
    return panel_ && panel_->activeSelf();
}

void DeveloperOverlay::SetVisible(bool visible) {
    if (!panel_) return;
    panel_->SetActive(visible);
    if (visible && text_) text_->text = Describe();
}

std::string DeveloperOverlay::DescribeFrames(const std::deque<std::pair<float, float>>& frames) {
    float last = 0, sum = 0, worst = 0;
    // Frames come oldest first, so last ends as the newest. Times of 0.016, 0.016 and 0.040 s give
    // last 40.0, average 24.0 and worst 40.0 ms, and 42 fps. An empty list gives zeros without
    // dividing.
    for (const auto& [at, dt] : frames) sum += dt, worst = std::max(worst, dt), last = dt;
    const float average = frames.empty() ? 0 : sum / static_cast<float>(frames.size());
    const engine::DrawStats& draw = engine::DrawStats::Last();
    char buffer[256];
    std::snprintf(
        buffer, sizeof buffer,
        "FRAME\nlast %.1f ms, average %.1f ms, worst %.1f ms\n%.0f fps, %d draw calls, %d triangles\n",
        last * 1000, average * 1000, worst * 1000, average > 0 ? 1.0f / average : 0.0f, draw.drawCalls,
        draw.triangles);
    // The renderer name is joined outside the fixed buffer, so its length cannot cut the figures
    // short.
    return buffer + ("renderer: " + draw.renderer + "\n\n");
}

std::string DeveloperOverlay::Describe() const {
    std::string text = DescribeFrames(frames_) + "ADS\n";
    auto max = AdsMgr::_maxAdsMgr;
    if (max) {
        text += AdLine("interstitial", AdKind::Interstitial, max->interAdsID, max->InterRetryIn());
        text += AdLine("rewarded", AdKind::Rewarded, max->rewardAdsID, max->RewardRetryIn());
    } else {
        text += "not started\n";
    }
    text += "\nANALYTICS (last calls)\n";
    const auto& recent = sdk::analytics::AnalyticsSdk::Recent();
    // Tested before subtracting because size_t would wrap below zero: 30 calls start at 18, 5
    // calls start at 0.
    size_t from = recent.size() > kEventLines ? recent.size() - kEventLines : 0;
    for (size_t i = from; i < recent.size(); ++i)
        text += recent[i].time.substr(11, 8) + " " + recent[i].kind + " " + recent[i].name + "\n";
    text += "\nSTORED PROGRESS\n";
    // The stored integers with the defaults the game reads them with.
    for (auto [key, fallback] :
         {std::pair{"coin_key", 0}, std::pair{"CURRENT_LEVEL", 1}, std::pair{"MAX_LEVEL", 1},
          std::pair{"CUR_SKIN_INDEX", 0}, std::pair{"inter_first_showed", 0}, std::pair{"install", 0}})
        text += std::string(key) + " = " + std::to_string(Settings::GetInt(key, fallback)) + "\n";
    // Formatted by hand because std::to_string would print six decimals.
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.1f", Settings::GetFloat("OLD_PER", 0));
    text += std::string("OLD_PER = ") + percent + "\n";
    for (const char* key : {"group_key", "last_logout_time", "last_login_time"})
        text += std::string(key) + " = " + Settings::GetString(key, "") + "\n";
    return text;
}

void DeveloperOverlay::Update() {
    // The frames of the last second, measured also while hidden so the figures are there when shown.
    const float now = engine::Time::realtimeSinceStartup();
    // Unscaled time keeps the figures right while the time scale is 0. The new entry carries the
    // time now, so the trimming below never removes it.
    frames_.emplace_back(now, engine::Time::unscaledDeltaTime());
    while (!frames_.empty() && frames_.front().first < now - 1.0f) frames_.pop_front();
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) SetVisible(!visible());
    // The text is rebuilt each frame only while shown, so a hidden overlay costs just the
    // measuring.
    if (visible() && text_) text_->text = Describe();
}
