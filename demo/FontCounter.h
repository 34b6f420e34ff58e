#pragma once
// Counts a number up on a text widget: each frame From grows by speed until it reaches To; the text shows
// multipler x From, truncated to an integer.
//
//   {"type": "FontCounter", "fields": {"To": 500, "speed": 5, "multipler": 10}}
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace VIZDemo {

class FontCounter : public engine::Component {
public:
    engine::Ref<engine::Text> _numTex;
    float From = 0;
    int To = 1000;
    float speed = 1;
    int multipler = 1;

    void Start() override;
    void Update() override;
    static void Bind(engine::ComponentBinder<FontCounter>& b);
};

}  // namespace VIZDemo
