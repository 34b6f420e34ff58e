#pragma once
// The developer overlay: F1 shows and hides it (hidden at start). It lists the last analytics calls, the
// state of the interstitial and the rewarded advertisement (idle, loading, ready, showing, or the retry
// delay still to wait) and the stored progress keys. Drawn as engine UI on its own canvas; it never takes
// the pointer, so the game stays playable under it.
#include <string>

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
    // The text the overlay shows now.
    static std::string Describe();

protected:
    void Update() override;

private:
    engine::Ref<engine::GameObject> panel_;
    engine::Ref<engine::Text> text_;
};
