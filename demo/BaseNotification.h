#pragma once
// What the demo's components hear: a named notification ("die") sent to every component of an object that
// implements this interface.
//
//   class Enemy : public engine::Component, public VIZDemo::BaseNotification {
//       void OnNotify(const std::string& str) override { if (str == "die") Destroy(gameObject()); }
//   };
//   VIZDemo::BaseNotification::NotifyAll(*enemy, "die");
#include <string>

#include "engine/core/GameObject.h"

namespace VIZDemo {

class BaseNotification {
public:
    virtual ~BaseNotification() = default;
    virtual void OnNotify(const std::string& str) = 0;

    // OnNotify(str) on every component of obj that listens, in component order.
    static void NotifyAll(const engine::GameObject& obj, const std::string& str);

    static constexpr const char* kDie = "die";
};

}  // namespace VIZDemo
