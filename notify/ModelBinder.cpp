/*
 * Delivers property changes to the callbacks bound to their key. The static calls forward to the
 * instance; there a change goes straight to InvokeListeners or, with a positive delay, into a
 * queue that Update counts down and then delivers through the same method. Callbacks may bind,
 * unbind or queue more changes while either walk is running, and both are built to allow it.
 */
#include "notify/ModelBinder.h"

#include "engine/core/Time.h"

namespace OrbKit {

void ModelBinder::BindProp(const std::string& propKey, const PropChangedListener& l) {
    if (auto binder = Instance()) binder->_BindProp(propKey, l);
}

void ModelBinder::UnbindProp(const std::string& propKey, const PropChangedListener& l) {
    if (auto binder = Instance()) binder->_UnbindProp(propKey, l);
}

void ModelBinder::OnPropChanged(const std::string& propKey, const std::any& changeValue, float delay) {
    if (auto binder = Instance()) binder->_OnPropChanged(propKey, changeValue, delay);
}

void ModelBinder::OnPropChanged(const std::shared_ptr<ModelPropChangedData>& changedData) {
    if (auto binder = Instance()) binder->_OnPropChanged(changedData);
}

void ModelBinder::_BindProp(const std::string& propKey, const PropChangedListener& l) {
    // An empty delegate has to stop here: operator[] below would create an entry for the key and
    // IsBound would report it.
    if (!l) return;
    _listeners[propKey].Add(l);
}

void ModelBinder::_UnbindProp(const std::string& propKey, const PropChangedListener& l) {
    auto it = _listeners.find(propKey);
    if (it == _listeners.end()) return;
    it->second.Remove(l);
    // Dropping the emptied entry keeps IsBound equal to "has at least one callback".
    if (it->second.Empty()) _listeners.erase(it);
}

void ModelBinder::_OnPropChanged(const std::string& propKey, const std::any& changeValue, float delay) {
    if (delay > 0)
        _delayedEvents.push_back(std::make_shared<ModelPropChangedData>(propKey, changeValue, delay));
    else
        InvokeListeners(propKey, changeValue);
}

void ModelBinder::_OnPropChanged(const std::shared_ptr<ModelPropChangedData>& changedData) {
    // With null stopped here, Update can dereference every queued record unchecked.
    if (!changedData) return;
    if (changedData->delay > 0)
        _delayedEvents.push_back(changedData);
    else
        InvokeListeners(changedData->propKey, changedData->changeValue);
}

void ModelBinder::InvokeListeners(const std::string& propKey, const std::any& changeValue) {
    auto it = _listeners.find(propKey);
    if (it == _listeners.end()) return;
    // A copy shares the callback list until someone changes it, so callbacks may bind and unbind (this
    // key included, which may erase the entry) while it runs.
    const engine::Event<void(const std::any&)> listeners = it->second;
    listeners.Invoke(changeValue);
}

void ModelBinder::Update() {
    const float dt = engine::Time::deltaTime();
    // Newest first; callbacks only append, so the positions still to visit stay where they are.
    for (size_t i = _delayedEvents.size(); i-- > 0;) {
        _delayedEvents[i]->delay -= dt;
        if (_delayedEvents[i]->delay > 0) continue;
        // The record leaves the queue before its callbacks run, since they may append and
        // reallocate the vector. With delays 0.1, 0.5, 0.1 and dt 0.2, index 2 fires, index 1
        // drops to 0.3 and stays, then index 0 fires.
        std::shared_ptr<ModelPropChangedData> due = std::move(_delayedEvents[i]);
        _delayedEvents.erase(_delayedEvents.begin() + static_cast<std::ptrdiff_t>(i));
        InvokeListeners(due->propKey, due->changeValue);
    }
}

bool ModelBinder::IsBound(std::string_view propKey) const {
    return _listeners.find(propKey) != _listeners.end();
}

}  // namespace OrbKit
