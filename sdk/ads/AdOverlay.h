#pragma once
// The full-screen advertisement drawn by the ad-mediation stand-in: a canvas above everything else with an
// "Ad" panel, the kind of advertisement, a countdown and a close button that appears when the countdown has
// run out. The countdown runs in unscaled time, so a paused game still sees its advertisement end.
// A press on the panel is a click on the advertisement. Made and removed by AdMediation only.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace sdk::ads {

class AdOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 32000;

    // A new overlay object (surviving scene loads) counting down `seconds`; `endText` replaces the countdown
    // when it has run out.
    static engine::Ref<AdOverlay> Open(const std::string& title, double seconds, bool closesItself,
                                       const std::string& endText = "");

    std::function<void()> onCountdownEnded;  // once
    std::function<void()> onClosed;          // once: the close button, or the end of a self-watching ad
    std::function<void()> onClicked;

    double remaining() const { return remaining_; }
    void Close();

protected:
    void Update() override;

private:
    double remaining_ = 0;
    bool closesItself_ = false;
    bool ended_ = false;
    bool closed_ = false;
    std::string endText_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::GameObject> closeButton_;
};

}  // namespace sdk::ads
