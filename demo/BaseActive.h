#pragma once
// The switchers: components that turn groups of objects on and off when a scene event calls VIZStartDo
// (a message in data files, e.g. from KeyBoardControl).
//   ActiveOneByOne   every entry, after its own delay, sets its objects to the opposite of its flag
//                    (the flag is kept, so every call switches to the same state)
//   ActiveSequences  one entry per call, in turn: its object to the opposite of its flag
//   ActiveSwitcher   the whole list to gbActive when made; each call flips gbActive and applies it
//
//   {"type": "ActiveSwitcher", "fields": {"gbActive": false, "objectList": [{"ref": "lamp"}]}}
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class ComponentBinder;
template <typename T>
class FieldList;
}  // namespace engine

namespace VIZDemo {

class BaseActive : public engine::Component {
public:
    virtual void VIZStartDo() = 0;
    static void Bind(engine::ComponentBinder<BaseActive>& b);
};

class ActiveOneByOne : public BaseActive {
public:
    struct Entry {
        std::vector<engine::Ref<engine::GameObject>> curObject;
        bool objectActive = false;
        float Delay = 0;
        static void BindFields(engine::FieldList<Entry>& f);
    };
    std::vector<Entry> activeObjectArray;

    void VIZStartDo() override;
    static void Bind(engine::ComponentBinder<ActiveOneByOne>& b);

private:
    engine::Routine Switch(Entry entry);
};

class ActiveSequences : public BaseActive {
public:
    struct Entry {
        engine::Ref<engine::GameObject> curObject;
        bool objectActive = false;
        static void BindFields(engine::FieldList<Entry>& f);
    };
    std::vector<Entry> activeObjectArray;
    int index = 0;

    void VIZStartDo() override;
    static void Bind(engine::ComponentBinder<ActiveSequences>& b);
};

class ActiveSwitcher : public BaseActive {
public:
    bool gbActive = false;
    std::vector<engine::Ref<engine::GameObject>> objectList;

    void Awake() override;
    void VIZStartDo() override;
    static void Bind(engine::ComponentBinder<ActiveSwitcher>& b);

private:
    void Apply();
};

}  // namespace VIZDemo
