#include "demo/BaseNotification.h"

#include <vector>

namespace VIZDemo {

void BaseNotification::NotifyAll(const engine::GameObject& obj, const std::string& str) {
    // A listener may destroy the object or change its components: notify the ones there now.
    std::vector<engine::Ref<engine::Component>> listeners;
    for (engine::Component* c : obj.components())
        if (dynamic_cast<BaseNotification*>(c)) listeners.emplace_back(c);
    for (const auto& c : listeners)
        if (c) dynamic_cast<BaseNotification*>(c.get())->OnNotify(str);
}

}  // namespace VIZDemo
