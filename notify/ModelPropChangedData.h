#pragma once
// One pending change of a model property: its key, the value announced, and the seconds still to wait.
// Shared: a record handed to ModelBinder::OnPropChanged with a delay is queued itself and counted down in
// place, so its owner sees `delay` shrink.
//
//   auto change = std::make_shared<OrbKit::ModelPropChangedData>("coins", 250, 0.5f);
//   OrbKit::ModelBinder::OnPropChanged(change);   // listeners of "coins" get 250 in half a second
#include <any>
#include <string>
#include <utility>

namespace OrbKit {

class ModelPropChangedData {
public:
    ModelPropChangedData() = default;
    ModelPropChangedData(std::string propKey, std::any changeValue, float delay)
        : propKey(std::move(propKey)), changeValue(std::move(changeValue)), delay(delay) {}

    std::string propKey;
    std::any changeValue;  // empty: no value
    float delay = 0;
};

}  // namespace OrbKit
