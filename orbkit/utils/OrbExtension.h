#pragma once
// Helpers on scene objects used across the framework: shuffles, a counter-bounded random int, the sorting
// layer of an object's first sprite, starting and stopping its particle emitters, and a hierarchy-wide alpha
// (sprites, text meshes and canvas groups).
//
//   OrbExtension::RandomShuffle(cards);
//   OrbExtension::SetSortingLayer(coin, "Foreground");
//   OrbExtension::StopParticle(explosion);              // the object and every descendant
//   OrbExtension::SetAlpha(panel, 0.5f);
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "orbkit/utils/ThreadSafeRandom.h"

namespace OrbKit::Utils {

class OrbExtension {
public:
    // In place, with the calling thread's generator.
    template <typename T>
    static void RandomShuffle(std::vector<T>& list) {
        auto& random = ThreadSafeRandom::Local();
        for (size_t n = list.size(); n > 1; --n) {
            const int i = random.Next(0, static_cast<int>(n));
            std::swap(list[static_cast<size_t>(i)], list[n - 1]);
        }
    }

    // Bumps the class-wide counter (wrapping from the largest to the smallest int) and draws in
    // [0, counter); after the wrap it gives 0.
    static int GetRandomInt();

    // The first sprite renderer on the object or below it (inactive ones included).
    static void SetSortingLayer(const engine::Ref<engine::GameObject>& obj, const std::string& layerName);
    static void SetSortingLayer(const engine::Ref<engine::Component>& c, const std::string& layerName);
    // Every particle emitter on the object and below it (inactive ones included): start and emit / stop
    // emitting and stop.
    static void PlayParticle(const engine::Ref<engine::GameObject>& obj);
    static void StopParticle(const engine::Ref<engine::GameObject>& obj);
    static void SetAlpha(const engine::Ref<engine::GameObject>& obj, float alpha) {
        SetGameObjectAlpha(obj, alpha, false);
    }
    // The object's sprite colour alpha (or its text mesh's when it has no sprite), its canvas group's alpha
    // unless ignoreCanvasGroup, then every child; below a canvas group the children's groups are left alone
    // (the group above already fades them).
    static void SetGameObjectAlpha(const engine::Ref<engine::GameObject>& obj, float alpha,
                                   bool ignoreCanvasGroup);

private:
    static int _flag;
};

}  // namespace OrbKit::Utils
