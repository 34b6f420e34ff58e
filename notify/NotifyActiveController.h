#pragma once
// The base of components that turn one notification into "show" and another into "hide" for their object.
// A subclass supplies Init (run once when the component starts, before it subscribes), Show and Hide; the
// event names usually come from the scene data.
//
//   class ShopBadge : public NotifyManagerNS::NotifyActiveController {
//       void Init() override { activeEventName = "shop_open"; inactiveEventName = "shop_close"; }
//       void Show() override { gameObject()->SetActive(true); }
//       void Hide() override { gameObject()->SetActive(false); }
//   };
//
// Equal active and inactive names subscribe twice, so each post of that name runs Show twice.
#include <string>

#include "engine/core/Component.h"
#include "notify/INotifyListener.h"

namespace engine {
template <typename T>
class ComponentBinder;
}

namespace NotifyManagerNS {

class NotifyActiveController : public engine::Component, public INotifyListener {
public:
    bool IsOn = true;
    std::string activeEventName;
    std::string inactiveEventName;

    // The active name runs Show, else the inactive name runs Hide; other names and the data are ignored.
    void OnNotifying(const std::string& eventName, const NotifyArgs& data) override;
    virtual void Init() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;

    void Start() override;
    void OnDestroy() override;

    static void Bind(engine::ComponentBinder<NotifyActiveController>& b);
};

}  // namespace NotifyManagerNS
