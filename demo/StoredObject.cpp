/*
 * Makes ".prefab" files loadable as StoredObject and spawns copies from them. The loader wraps the
 * template root that Resources returns, and SpawnCopy instantiates from that root.
 */
#include "demo/StoredObject.h"

#include "engine/core/Instantiate.h"
#include "engine/data/Resources.h"

namespace VIZDemo {

void StoredObject::RegisterLoader() {
    engine::Resources::RegisterLoader<StoredObject>(
        {".prefab"}, [](const std::string&, const std::string& path) -> std::shared_ptr<StoredObject> {
            engine::Ref<engine::GameObject> root = engine::Resources::LoadTemplate(path);
            // A failed load gives a null pointer, not a StoredObject with an empty root.
            return root ? Of(root) : nullptr;
        });
}

engine::Ref<engine::GameObject> SpawnCopy(const std::shared_ptr<StoredObject>& stored,
                                          engine::Vector3 position) {
    if (!stored || !stored->root) return {};
    return engine::Instantiate(*stored->root, position, engine::Quaternion::identity());
}

}  // namespace VIZDemo
