#pragma once
// The gift bar's fill, drawn as a rounded bar over its track at every amount. The fill's Image is sliced
// (its rounded ends are kept at any size) and holds the amount in fillAmount, as the game writes it; each
// frame this component lays the fill out from that amount: from the track's left end, as wide as the
// amount of the track's inner width, as tall as the track's inner height. Narrower than it is tall, it
// becomes a disc against the left end, so that a small amount never pokes out of the track's rounded end.
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class GiftBarFill : public engine::Component {
public:
    // The margin between the track's edge and the fill, pixels on every side.
    float inset = 4;

    void LateUpdate() override;
    static void Bind(engine::ComponentBinder<GiftBarFill>& b);
};
