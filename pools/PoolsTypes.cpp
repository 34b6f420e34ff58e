/*
 * Enters the particle observers and the projectile effect in the component registry under the
 * strings data files give as "type"; ParticleDestroyer goes in without its namespace.
 */
#include "pools/PoolsTypes.h"

#include "engine/core/ComponentBinder.h"
#include "pools/ParticleDestroyer.h"
#include "pools/ParticleHideObserver.h"
#include "pools/eff_Shoot.h"

namespace pools {

void RegisterTypes() {
    engine::ComponentTypes::Register<ParticleHideObserver>("ParticleHideObserver");
    engine::ComponentTypes::Register<OrbKit::ParticleDestroyer>("ParticleDestroyer");
    engine::ComponentTypes::Register<eff_Shoot>("eff_Shoot");
}

}  // namespace pools
