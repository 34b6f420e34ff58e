/*
 * Gathers the widgets once, shortly after the start, and then fades each in a routine of its own.
 * FadeIn and FadeOut stop earlier fades, start the new routines and return at once with the
 * seconds the fade takes, so the caller can wait. Each GraphicData entry is shared by the set and
 * its routine and carries the alpha that a fade-in returns to.
 */
#include "ui/FadeContoller.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace {

// The widgets on an object and on its descendants that are active themselves.
void CollectGraphics(engine::GameObject& go,
                     std::vector<std::shared_ptr<NotifyManagerNS::GraphicData>>& out) {
    for (auto& g : go.GetComponents<engine::Graphic>()) {
        auto data = std::make_shared<NotifyManagerNS::GraphicData>();
        data->graphic = g;
        data->originalOpacity = g->color.a;
        data->originalActive = go.activeSelf();
        out.push_back(std::move(data));
    }
    engine::Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i) {
        engine::GameObject* child = t->GetChild(i)->gameObject();
        // An inactive child is skipped with its whole subtree; the root itself is not tested.
        if (child->activeSelf()) CollectGraphics(*child, out);
    }
}

}  // namespace

void FadeContoller::Start() {
    StartRoutine(CollectLater());
}

engine::Routine FadeContoller::CollectLater() {
    co_await engine::WaitForSeconds(0.1f);
    for (auto& root : fadeRoots)
        if (root) CollectGraphics(*root, _graphicSet);
}

void FadeContoller::StopFades() {
    // Fades of both directions must stop, since they would write the same alpha.
    for (auto& h : _showIEnumerators) StopRoutine(h);
    _showIEnumerators.clear();
    for (auto& h : _hideIEnumerators) StopRoutine(h);
    _hideIEnumerators.clear();
}

float FadeContoller::FadeIn() {
    StopFades();
    for (auto& data : _graphicSet) _showIEnumerators.push_back(StartRoutine(Fade(data, true)));
    return showDelay + fadeTime;
}

float FadeContoller::FadeOut() {
    StopFades();
    for (auto& data : _graphicSet) _hideIEnumerators.push_back(StartRoutine(Fade(data, false)));
    return fadeDelay + fadeTime;
}

// The entry is taken by value so that the routine holds its own share of it across the waits.
engine::Routine FadeContoller::Fade(std::shared_ptr<NotifyManagerNS::GraphicData> data, bool fadingIn) {
    engine::Color colour;
    float end = 0;
    if (fadingIn) {
        // A fade-in reads its start before the delay; a fade-out after it.
        if (!data->graphic) co_return;
        colour = data->graphic->color;
        end = data->originalOpacity;
        co_await engine::WaitForSeconds(showDelay);
    } else {
        co_await engine::WaitForSeconds(fadeDelay);
        if (!data->graphic) co_return;
        colour = data->graphic->color;
        data->originalOpacity = colour.a;
        end = fadeOpacity;
    }
    const float start = colour.a;
    // With fadeTime 1, a fade from 1 to 0 has alpha 0.75 at t = 0.25. A fadeTime of 0 skips the
    // loop and goes straight to the end value.
    for (float t = 0; t < fadeTime; t += engine::Time::deltaTime()) {
        // The widget may have gone since the last frame, so it is tested before each write.
        if (!data->graphic) co_return;
        data->graphic->color = {colour.r, colour.g, colour.b, engine::Mathf::Lerp(start, end, t / fadeTime)};
        co_await engine::NextFrame();
    }
    // The loop stops without writing t = fadeTime, so the exact end value is set here.
    if (data->graphic) data->graphic->color = {colour.r, colour.g, colour.b, end};
}

void FadeContoller::Bind(engine::ComponentBinder<FadeContoller>& b) {
    b.Field("fadeTime", &FadeContoller::fadeTime);
    b.Field("fadeDelay", &FadeContoller::fadeDelay);
    b.Field("showDelay", &FadeContoller::showDelay);
    b.Field("fadeOpacity", &FadeContoller::fadeOpacity);
    b.Field("fadeRoots", &FadeContoller::fadeRoots);
}
