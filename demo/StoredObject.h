#pragma once
// A stored object (an object template of the app's resources) as a component field: data files give its
// resource path ("prefabs/demo/Enemy"), code gets the dormant template to copy.
//
//   std::shared_ptr<StoredObject> impactTemplate;            // "impactTemplate": "prefabs/demo/Spark"
//   if (impactTemplate && impactTemplate->root) Instantiate(*impactTemplate->root, pos,
//   Quaternion::identity());
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace VIZDemo {

struct StoredObject {
    engine::Ref<engine::GameObject> root;

    static std::shared_ptr<StoredObject> Of(engine::Ref<engine::GameObject> root) {
        return std::make_shared<StoredObject>(StoredObject{std::move(root)});
    }
    // Teaches Resources to load it from ".prefab" files.
    static void RegisterLoader();
};

// A copy of stored at position with no rotation; none when stored is missing or empty.
engine::Ref<engine::GameObject> SpawnCopy(const std::shared_ptr<StoredObject>& stored,
                                          engine::Vector3 position);

}  // namespace VIZDemo
