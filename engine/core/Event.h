#pragma once
// An ordered list of delegates.
//
//   Event<void(int)> changed;
//   changed.Add(Delegate<void(int)>(this, &Label::OnChanged));
//   changed.Invoke(3);           // in the order they were added
//   changed.Remove(Delegate<void(int)>(this, &Label::OnChanged));   // the most recent equal entry
//
// Invoke runs over the list as it was when Invoke began: a callback that adds or removes entries changes
// what the next Invoke sees, never the one in progress. Invoking allocates nothing.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"

namespace engine {

template <typename Sig>
class Event;

template <typename R, typename... Args>
class Event<R(Args...)> {
public:
    using DelegateType = Delegate<R(Args...)>;

    void Add(DelegateType d) {
        if (!d) return;
        Writable().push_back(std::move(d));
    }

    // Removes the most recent entry equal to d; returns whether one was found.
    bool Remove(const DelegateType& d) {
        if (!list_) return false;
        for (size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == d) {
                auto& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Invoke(Args... args) const {
        if (!list_ || list_->empty()) return;
        std::shared_ptr<const std::vector<DelegateType>> snapshot = list_;
        for (const auto& d : *snapshot) d(args...);
    }

    bool Empty() const { return !list_ || list_->empty(); }
    size_t Count() const { return list_ ? list_->size() : 0; }
    void Clear() { list_.reset(); }

    Event& operator+=(DelegateType d) {
        Add(std::move(d));
        return *this;
    }
    Event& operator-=(const DelegateType& d) {
        Remove(d);
        return *this;
    }

private:
    // Copy on write while an Invoke holds the current list.
    std::vector<DelegateType>& Writable() {
        if (!list_)
            list_ = std::make_shared<std::vector<DelegateType>>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<std::vector<DelegateType>>(*list_);
        return *list_;
    }

    std::shared_ptr<std::vector<DelegateType>> list_;
};

}  // namespace engine
