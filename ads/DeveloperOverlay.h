#pragma once
// The developer overlay: F1 shows and hides it (hidden at start). It lists the last analytics calls, the
// state of the interstitial and the rewarded advertisement (idle, loading, ready, showing, or the retry
// delay still to wait) and the stored progress keys, under the frame: frame time (last, average and worst
// of the last second), frames per second, the draw calls and triangles of the last drawn frame and the
// renderer in use, so that "it stutters" can be read off the screen. Drawn as engine UI on its own canvas; it
// never takes the pointer, so the game stays playable under it.
#include <deque>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DeveloperOverlay : public engine::Component {
public:
    static constexpr int kSortingOrder = 31000;
    static constexpr int kEventLines = 12;

    // The run's overlay, made on first call (its object survives scene loads).
    static engine::Ref<DeveloperOverlay> Open();

    bool visible() const;
    void SetVisible(bool visible);
    // The text the overlay shows now (the frame line from this overlay's measurements).
    std::string Describe() const;
    // The frame lines: frame times are (real time, seconds) of the frames of the last second.
    static std::string DescribeFrames(const std::deque<std::pair<float, float>>& frames);

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> text_;
    std::deque<std::pair<float, float>> frames_;
};
