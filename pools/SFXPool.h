#pragma once
// A pool of audio players, so that short sound effects overlap without making and destroying players. Each
// play takes an idle player, plays one clip on it and hands it back after the given time (cutting off a
// longer clip).
//
//   auto sfx = SFXPool::Instance();
//   sfx->Init(4);                                    // once, before anything else: 5 idle players
//   sfx->PlayClip(Resources::Load<AudioClip>("audio/coin"), 0.3f, 1.0f, 0.8f);
//   Ref<AudioSource> own = sfx->GetUnuseSouce();     // for a caller that plays it itself
//   own->PlayOneShot(clip);
//   sfx->RetriveSource(own, 1.0f);
//
// An OrbKit::Singleton: made on first use on an object that survives scene loads. The players and their
// return routines live on that object, so they end with it.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "orbkit/utils/Singleton.h"
#include "pools/ComponentPool.h"

class SFXPool : public OrbKit::Singleton<SFXPool> {
public:
    // Builds the pool: a template player "SFX" under the pool's object and count copies of it, all idle.
    void Init(int count);
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float retriveTime, float pitch,
                  float volume);
    // An idle player, activated, with pitch 1.
    engine::Ref<engine::AudioSource> GetUnuseSouce();
    // Hands source back to the pool (stopped, inactive) after t seconds of game time.
    void RetriveSource(const engine::Ref<engine::AudioSource>& source, float t);

    bool initialized() const { return _audioSouces != nullptr; }
    // Idle players, for tools and tests.
    size_t IdleCount() const { return _audioSouces ? _audioSouces->UnusedCount() : 0; }

private:
    engine::Routine IRetrive(engine::Ref<engine::AudioSource> source, float t);
    bool Ready(const char* operation) const;

    std::unique_ptr<ComponentPool<engine::AudioSource>> _audioSouces;
};
