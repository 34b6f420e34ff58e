#pragma once
// Connects model properties, named by keys, to listeners: code that changes a property announces the new
// value under its key, at once or after some seconds of game time, and every callback bound to the key
// receives it. The binder is made on first use and survives scene loads (OrbKit::Singleton); the static
// entry points do nothing while there is no instance (the application is quitting, or no engine runs).
//
//   PropChangedListener onCoins([label](const std::any& v) {
//       label->text = std::to_string(std::any_cast<int>(v));
//   });
//   ModelBinder::BindProp("coins", onCoins);
//   ModelBinder::OnPropChanged("coins", 120, 0);     // onCoins(120) now
//   ModelBinder::OnPropChanged("coins", 150, 1.5f);  // onCoins(150) 1.5 s later
//   ModelBinder::UnbindProp("coins", onCoins);
//
// Delayed changes are counted down every frame, walking the queue from the newest to the oldest: changes
// due in the same frame fire newest first, each with the value it was queued with (nothing is merged). A
// change queued by a callback during that walk is first counted down on the next frame.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "notify/ModelPropChangedData.h"
#include "orbkit/utils/Singleton.h"

namespace OrbKit {

// One listener of a property. Unbinding needs the same delegate (or a copy of it) as the binding.
using PropChangedListener = engine::Delegate<void(const std::any&)>;

class ModelBinder : public Singleton<ModelBinder> {
public:
    // Adds l after the callbacks already bound to propKey; bound twice, it is called twice.
    static void BindProp(const std::string& propKey, const PropChangedListener& l);
    // Removes the most recent binding of l; the key goes once nothing is bound to it.
    static void UnbindProp(const std::string& propKey, const PropChangedListener& l);
    // delay > 0 queues the change; otherwise the key's callbacks get changeValue at once.
    static void OnPropChanged(const std::string& propKey, const std::any& changeValue, float delay);
    // The same with a ready-made record; a record with delay > 0 is queued itself.
    static void OnPropChanged(const std::shared_ptr<ModelPropChangedData>& changedData);

    void _BindProp(const std::string& propKey, const PropChangedListener& l);
    void _UnbindProp(const std::string& propKey, const PropChangedListener& l);
    void _OnPropChanged(const std::string& propKey, const std::any& changeValue, float delay);
    void _OnPropChanged(const std::shared_ptr<ModelPropChangedData>& changedData);
    // Calls the callbacks of propKey with changeValue, if it has any.
    void InvokeListeners(const std::string& propKey, const std::any& changeValue);

    // Counts the queue down by the frame's game time and fires what is due.
    void Update() override;

    bool IsBound(std::string_view propKey) const;
    size_t PendingCount() const { return _delayedEvents.size(); }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::unordered_map<std::string, engine::Event<void(const std::any&)>, KeyHash, std::equal_to<>>
        _listeners;
    std::vector<std::shared_ptr<ModelPropChangedData>> _delayedEvents;  // in the order they were queued
};

}  // namespace OrbKit
