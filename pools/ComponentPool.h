#pragma once
// A small pool of components of one type, each on its own copy of one template object. Idle copies are
// inactive; GetUnusedOne activates one (or makes a new one at the scene root when none is idle), Retrive
// deactivates it and keeps it for later.
//
//   ComponentPool<AudioSource> players(8, sfxTemplate, transform());
//   Ref<AudioSource> p = players.GetUnusedOne();
//   ...
//   players.Retrive(p);
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

template <typename T>
class ComponentPool {
public:
    ComponentPool(int initNum, engine::Ref<engine::GameObject> tpl, engine::Transform* parent)
        : _template(std::move(tpl)) {
        for (int i = 0; i < initNum && _template; ++i) {
            engine::Ref<engine::GameObject> copy = engine::Instantiate(*_template, parent);
            copy->SetActive(false);
            if (auto c = copy->template GetComponent<T>()) Add(c);
        }
    }

    // A new copy of the template at the scene root, and its component.
    engine::Ref<T> GenObject() {
        if (!_template) return {};
        engine::Ref<engine::GameObject> copy = engine::Instantiate(*_template);
        return copy->template GetComponent<T>();
    }

    engine::Ref<T> GetUnusedOne() {
        engine::Ref<T> one;
        if (!_unused.empty()) {
            one = _unused.front();
            // A copy destroyed while idle leaves the pool instead of blocking its first place for good.
            _unused.erase(_unused.begin());
        }
        if (!one) one = GenObject();
        if (one) one->gameObject()->SetActive(true);
        return one;
    }

    void Retrive(const engine::Ref<T>& thing) {
        if (!thing) return;
        thing->gameObject()->SetActive(false);
        Add(thing);
    }

    size_t UnusedCount() const { return _unused.size(); }

private:
    void Add(const engine::Ref<T>& c) {
        if (std::find(_unused.begin(), _unused.end(), c) == _unused.end()) _unused.push_back(c);
    }

    engine::Ref<engine::GameObject> _template;
    std::vector<engine::Ref<T>> _unused;  // a set, in the order its members came
};
