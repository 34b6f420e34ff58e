/*
 * Steps a counter once per frame, not per second, so its pace follows the frame rate.
 */
#include "demo/FontCounter.h"

#include <string>

#include "engine/core/ComponentBinder.h"

namespace VIZDemo {

void FontCounter::Start() {
    if (!_numTex) _numTex = GetComponent<engine::Text>();
}

void FontCounter::Update() {
    // With To 10 and speed 4, From runs 4, 8, 12 and then settles on 10.
    if (From < To)
        From += speed;
    else
        From = static_cast<float>(To);
    if (_numTex) _numTex->text = std::to_string(static_cast<int>(static_cast<float>(multipler) * From));
}

void FontCounter::Bind(engine::ComponentBinder<FontCounter>& b) {
    b.Field("_numTex", &FontCounter::_numTex);
    b.Field("From", &FontCounter::From);
    b.Field("To", &FontCounter::To);
    b.Field("speed", &FontCounter::speed);
    b.Field("multipler", &FontCounter::multipler);
}

}  // namespace VIZDemo
