#pragma once
// What the notification bus calls: anything that wants to hear about named events implements this and
// subscribes through NotifyManager.
//
//   class Banner : public engine::Component, public NotifyManagerNS::INotifyListener {
//       void OnNotifying(const std::string& eventName, const NotifyManagerNS::NotifyArgs& data) override {
//           if (eventName != "coins_changed" || !data || data->empty()) return;
//           Show(std::any_cast<int>(data->at(0)));
//       }
//   };
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace NotifyManagerNS {

// The values posted with an event. Handed to every listener as posted: it may be empty or none.
using NotifyArgs = std::shared_ptr<std::vector<std::any>>;

// Builds the values of a post: NotifyManager::Post("score", MakeArgs(3, std::string("best"))).
template <typename... Values>
NotifyArgs MakeArgs(Values&&... values) {
    auto args = std::make_shared<std::vector<std::any>>();
    args->reserve(sizeof...(Values));
    (args->emplace_back(std::forward<Values>(values)), ...);
    return args;
}

class INotifyListener {
public:
    virtual ~INotifyListener() = default;
    virtual void OnNotifying(const std::string& eventName, const NotifyArgs& data) = 0;
};

}  // namespace NotifyManagerNS
