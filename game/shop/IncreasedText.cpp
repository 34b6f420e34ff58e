/*
 * Counts a label up or down on a timer. Start fetches the label and launches one routine, its
 * direction taken from the sign of increaseEach; each pass of Count then steps startNum, waits and
 * has TextProcess write it.
 */
#include "game/shop/IncreasedText.h"

#include "engine/core/ComponentBinder.h"

void IncreasedText::Start() {
    curText = GetComponent<engine::Text>();
    StartRoutine(increaseEach > 0 ? StartIncCount() : StartDecCount());
}

engine::Routine IncreasedText::StartIncCount() {
    return Count(true);
}

engine::Routine IncreasedText::StartDecCount() {
    return Count(false);
}

engine::Routine IncreasedText::Count(bool up) {
    co_await engine::WaitForSeconds(delay);
    // startNum is also the running value: from 0 with a step of 30 and endNum 100, the passes
    // write 30, 60, 90 and 120.
    while (up ? startNum < endNum : startNum > endNum) {
        // The step comes before the wait, so the first number appears delay plus interval seconds
        // after the start.
        startNum += increaseEach;
        co_await engine::WaitForSeconds(interval);
        TextProcess();
    }
}

void IncreasedText::TextProcess() {
    if (!curText) return;
    curText->text = prex1 + prex2 + std::to_string(static_cast<long long>(startNum)) + end1 + end2;
}

void IncreasedText::Bind(engine::ComponentBinder<IncreasedText>& b) {
    b.Field("delay", &IncreasedText::delay);
    b.Field("interval", &IncreasedText::interval);
    b.Field("startNum", &IncreasedText::startNum);
    b.Field("increaseEach", &IncreasedText::increaseEach);
    b.Field("endNum", &IncreasedText::endNum);
    b.Field("prex1", &IncreasedText::prex1);
    b.Field("prex2", &IncreasedText::prex2);
    b.Field("end1", &IncreasedText::end1);
    b.Field("end2", &IncreasedText::end2);
    b.Field("curText", &IncreasedText::curText);
}
