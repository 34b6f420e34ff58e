/*
 * Polls input and spawns projectiles at the launcher's own pose, with sound as an optional extra:
 * a missing clip or pool doesn't stop the shot.
 */
#include "demo/Launcher.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "pools/SFXPool.h"

namespace VIZDemo {

void Launcher::Start() {
    if (!clip) return;
    // The pool is shared, so it is set up only if no one has done so; a launcher without a clip
    // leaves it alone.
    if (auto sfx = SFXPool::Instance(); sfx && !sfx->initialized()) sfx->Init(players);
}

void Launcher::Update() {
    // An empty fireKey turns the keyboard off, and key and click in one frame still fire one shot.
    if ((!fireKey.empty() && engine::Input::GetKeyDown(fireKey)) ||
        (fireOnClick && engine::Input::GetMouseButtonDown(0)))
        Fire();
}

void Launcher::Fire() {
    if (!projectile || !projectile->root) return;
    engine::Instantiate(*projectile->root, transform()->position(), transform()->rotation());
    if (auto sfx = SFXPool::Instance(); clip && sfx && sfx->initialized())
        sfx->PlayClip(clip, clipTime, 1, 1);
}

void Launcher::Bind(engine::ComponentBinder<Launcher>& b) {
    b.Field("projectile", &Launcher::projectile);
    b.Field("fireKey", &Launcher::fireKey);
    b.Field("fireOnClick", &Launcher::fireOnClick);
    b.Field("clip", &Launcher::clip);
    b.Field("clipTime", &Launcher::clipTime);
    b.Field("players", &Launcher::players);
    b.Message("Fire", &Launcher::Fire);
}

}  // namespace VIZDemo
