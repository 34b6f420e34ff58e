/*
 * Keeps one list of subscriptions per event name and walks it on Post. The lists are
 * copy-on-write: Post holds a share of the list it walks, and changes go through Writable, which
 * copies a list that is still shared. Listeners that are engine objects carry a handle, tested
 * before a call or a removal, and are dropped when the engine resets.
 */
#include "notify/NotifyManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace NotifyManagerNS {

// The hook captures this, which stays valid because Instance never deletes the bus.
NotifyManager::NotifyManager() {
    _eventDictionary.reserve(kInitialNames);
    // The bus outlives engines; the components subscribed to it do not.
    engine::Engine::AddResetHook([this] { DropEngineListeners(); });
}

NotifyManager& NotifyManager::Instance() {
    static NotifyManager* instance = new NotifyManager();  // never destroyed: posts may come during exit
    return *instance;
}

NotifyManager::List& NotifyManager::Writable(std::shared_ptr<List>& list) {
    if (!list)
        list = std::make_shared<List>();
    else if (list.use_count() > 1)
        list = std::make_shared<List>(*list);
    return *list;
}

void NotifyManager::AddListener(const std::string& eventName, INotifyListener* listener) {
    if (!listener) return;
    Subscription s;
    s.listener = listener;
    // A listener that is not an engine object gets no guard and counts as alive, so it must
    // unsubscribe before it is destroyed.
    if (auto* object = dynamic_cast<engine::Object*>(listener)) {
        s.guard = object->handle();
        s.guarded = true;
    }
    NotifyManager& bus = Instance();
    auto it = bus._eventDictionary.find(eventName);
    if (it == bus._eventDictionary.end()) it = bus._eventDictionary.emplace(eventName, nullptr).first;
    bus.Writable(it->second).push_back(std::move(s));
}

void NotifyManager::RemoveListener(const std::string& eventName, INotifyListener* listener) {
    NotifyManager& bus = Instance();
    auto it = bus._eventDictionary.find(eventName);
    if (it == bus._eventDictionary.end() || !it->second) return;
    const List& list = *it->second;
    for (size_t i = 0; i < list.size(); ++i) {
        // A torn-down listener's address may have been reused by a new one: only a live entry matches.
        if (list[i].listener == listener && list[i].Alive()) {
            // Writable may swap in a copy, so the entry is erased by index, which is the same in
            // both.
            List& writable = bus.Writable(it->second);
            writable.erase(writable.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void NotifyManager::Post(const std::string& eventName, const NotifyArgs& x) {
    NotifyManager& bus = Instance();
    auto it = bus._eventDictionary.find(eventName);
    if (it == bus._eventDictionary.end() || !it->second) return;
    // Holding this share makes any change from a callback go to a copy, so the loop's iterators
    // stay valid. Alive is tested just before each call because an earlier callback may have torn
    // down a later listener.
    std::shared_ptr<const List> snapshot = it->second;
    for (const Subscription& s : *snapshot)
        if (s.Alive()) s.listener->OnNotifying(eventName, x);
}

size_t NotifyManager::ListenerCount(std::string_view eventName) const {
    auto it = _eventDictionary.find(eventName);
    return it == _eventDictionary.end() || !it->second ? 0 : it->second->size();
}

bool NotifyManager::HasList(std::string_view eventName) const {
    return _eventDictionary.find(eventName) != _eventDictionary.end();
}

void NotifyManager::DropEngineListeners() {
    for (auto& [name, list] : _eventDictionary) {
        if (!list) continue;
        List& writable = Writable(list);
        // Unguarded listeners stay subscribed for the next engine, and emptied lists remain, so
        // HasList does not change.
        std::erase_if(writable, [](const Subscription& s) { return s.guarded; });
    }
}

}  // namespace NotifyManagerNS
