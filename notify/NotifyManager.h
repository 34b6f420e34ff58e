#pragma once
// The process-wide publish/subscribe bus keyed by event name. Posting a name calls every listener
// subscribed to it, in subscription order, with the name and the posted values.
//
//   NotifyManager::AddListener("level_win", this);
//   NotifyManager::Post("level_win", MakeArgs(3));   // this->OnNotifying("level_win", {3})
//   NotifyManager::RemoveListener("level_win", this);
//
// A listener may be subscribed to one name more than once: it is then called once per subscription and must
// be removed as many times. A name's list, once made, stays (empty) when its last listener leaves.
// A post calls the listeners subscribed when it began: subscribing or unsubscribing from inside
// OnNotifying changes the next post, never the one in progress. A listener that is an engine object (a
// component) and has been torn down is skipped instead of called.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/ObjectHandle.h"
#include "notify/INotifyListener.h"

namespace NotifyManagerNS {

class NotifyManager {
public:
    // The single bus, made on first use and kept for the life of the process.
    static NotifyManager& Instance();

    // Appends listener to the list of eventName (no duplicate check). A null listener is ignored.
    static void AddListener(const std::string& eventName, INotifyListener* listener);
    // Removes the first subscription of listener to eventName; nothing when there is none.
    static void RemoveListener(const std::string& eventName, INotifyListener* listener);
    // Calls OnNotifying(eventName, x) on each listener of eventName, in list order; x is passed untouched.
    static void Post(const std::string& eventName, const NotifyArgs& x = nullptr);

    // How many subscriptions eventName has (0 also when it has no list), and whether it has a list.
    size_t ListenerCount(std::string_view eventName) const;
    bool HasList(std::string_view eventName) const;

private:
    struct Subscription {
        INotifyListener* listener = nullptr;
        engine::HandleRef guard;  // set when the listener is an engine object
        bool guarded = false;
        bool Alive() const { return !guarded || guard.Alive(); }
    };
    using List = std::vector<Subscription>;

    static constexpr size_t kInitialNames = 20;

    NotifyManager();
    List& Writable(std::shared_ptr<List>& list);
    void DropEngineListeners();  // every engine object dies with its engine

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    // Lists are shared so that a post can keep walking the one it started with while listeners change.
    std::unordered_map<std::string, std::shared_ptr<List>, NameHash, std::equal_to<>> _eventDictionary;
};

}  // namespace NotifyManagerNS
