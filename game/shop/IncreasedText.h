#pragma once
// A label that counts towards a number: after `delay` seconds it adds `increaseEach` to `startNum` every
// `interval` seconds and writes prex1 prex2 <whole number> end1 end2, until startNum reaches endNum (a
// negative step counts down). The start value itself is never written; the last one may pass endNum by
// less than a step.
//
//   // scene: {"type": "Text"}, {"type": "IncreasedText",
//   //         "fields": {"startNum": 0, "increaseEach": 10, "endNum": 100, "interval": 0.05, "end1": "%"}}
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

class IncreasedText : public engine::Component {
public:
    float delay = 0, interval = 0, startNum = 0, increaseEach = 0, endNum = 100;
    std::string prex1, prex2, end1, end2;
    engine::Ref<engine::Text> curText;

    virtual void TextProcess();
    engine::Routine StartIncCount();
    engine::Routine StartDecCount();

    void Start() override;
    static void Bind(engine::ComponentBinder<IncreasedText>& b);

private:
    engine::Routine Count(bool up);
};
