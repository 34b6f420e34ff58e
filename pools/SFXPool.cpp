/*
 * Plays sound clips on players borrowed from a ComponentPool that Init builds around one template.
 * A player goes out through PlayClip or GetUnuseSouce and comes back through the IRetrive routine,
 * which waits, stops it and returns it to the pool. Until Init has run, these calls log an error
 * and do nothing more.
 */
#include "pools/SFXPool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

void SFXPool::Init(int count) {
    auto sfx = engine::GameObject::Create("SFX", transform());
    auto player = sfx->AddComponent<engine::AudioSource>();
    player->playOnAwake = false;
    _audioSouces = std::make_unique<ComponentPool<engine::AudioSource>>(count, sfx, transform());
    // The template's own player is one of the pool's idle players too.
    _audioSouces->Retrive(player);
}

bool SFXPool::Ready(const char* operation) const {
    if (_audioSouces) return true;
    // Without Init there is no pool to take from: say so instead of playing nothing silently.
    engine::Log::Error(std::string("SFXPool.") + operation + ": Init must run first");
    return false;
}

void SFXPool::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float retriveTime, float pitch,
                       float volume) {
    if (!Ready("PlayClip")) return;
    engine::Ref<engine::AudioSource> source = _audioSouces->GetUnusedOne();
    // With no player to be had, the sound is skipped without a log entry.
    if (!source) return;
    source->pitch = pitch;
    source->clip = clip;
    source->volume = volume;
    source->Play();
    StartRoutine(IRetrive(source, retriveTime));
}

engine::Ref<engine::AudioSource> SFXPool::GetUnuseSouce() {
    if (!Ready("GetUnuseSouce")) return {};
    engine::Ref<engine::AudioSource> source = _audioSouces->GetUnusedOne();
    // An earlier PlayClip may have left another pitch on this player; its clip and volume stay as
    // they were.
    if (source) source->pitch = 1;
    return source;
}

void SFXPool::RetriveSource(const engine::Ref<engine::AudioSource>& source, float t) {
    if (!Ready("RetriveSource")) return;
    StartRoutine(IRetrive(source, t));
}

engine::Routine SFXPool::IRetrive(engine::Ref<engine::AudioSource> source, float t) {
    co_await engine::WaitForSeconds(t);
    if (!source) co_return;  // destroyed while it played
    source->Stop();
    _audioSouces->Retrive(source);
}
