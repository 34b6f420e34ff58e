/*
 * Implements the switchers behind the shared VIZStartDo message. BaseActive binds the message and
 * the derived classes bind their own fields on top of it. Each object reference is tested before
 * use, so an empty one is skipped.
 */
#include "demo/BaseActive.h"

#include "engine/core/ComponentBinder.h"

namespace VIZDemo {

void BaseActive::Bind(engine::ComponentBinder<BaseActive>& b) {
    b.Message("VIZStartDo", &BaseActive::VIZStartDo);
}

void ActiveOneByOne::Entry::BindFields(engine::FieldList<Entry>& f) {
    f.Field("curObject", &Entry::curObject);
    f.Field("objectActive", &Entry::objectActive);
    f.Field("Delay", &Entry::Delay);
}

void ActiveOneByOne::VIZStartDo() {
    for (const Entry& entry : activeObjectArray) StartRoutine(Switch(entry));
}

// Takes the entry by value: the routine resumes after the delay, when a reference into
// activeObjectArray might no longer be valid.
engine::Routine ActiveOneByOne::Switch(Entry entry) {
    co_await engine::WaitForSeconds(entry.Delay);
    for (const auto& obj : entry.curObject)
        if (obj) obj->SetActive(!entry.objectActive);
}

void ActiveOneByOne::Bind(engine::ComponentBinder<ActiveOneByOne>& b) {
    b.Base<BaseActive>();
    b.Field("activeObjectArray", &ActiveOneByOne::activeObjectArray);
}

void ActiveSequences::Entry::BindFields(engine::FieldList<Entry>& f) {
    f.Field("curObject", &Entry::curObject);
    f.Field("objectActive", &Entry::objectActive);
}

void ActiveSequences::VIZStartDo() {
    if (activeObjectArray.empty()) return;
    // index can be set from data, so a value outside the array restarts at the first entry.
    if (index < 0 || index >= static_cast<int>(activeObjectArray.size())) index = 0;
    const Entry& entry = activeObjectArray[index];
    if (entry.curObject) entry.curObject->SetActive(!entry.objectActive);
    // Wraps around: with three entries the calls use 0, 1, 2, then 0 again.
    index = (index + 1) % static_cast<int>(activeObjectArray.size());
}

void ActiveSequences::Bind(engine::ComponentBinder<ActiveSequences>& b) {
    b.Base<BaseActive>();
    b.Field("activeObjectArray", &ActiveSequences::activeObjectArray);
    b.Field("index", &ActiveSequences::index);
}

void ActiveSwitcher::Apply() {
    for (const auto& obj : objectList)
        if (obj) obj->SetActive(gbActive);
}

// Brings the objects in line with gbActive before the first call flips it.
void ActiveSwitcher::Awake() {
    Apply();
}

void ActiveSwitcher::VIZStartDo() {
    gbActive = !gbActive;
    Apply();
}

void ActiveSwitcher::Bind(engine::ComponentBinder<ActiveSwitcher>& b) {
    b.Base<BaseActive>();
    b.Field("gbActive", &ActiveSwitcher::gbActive);
    b.Field("objectList", &ActiveSwitcher::objectList);
}

}  // namespace VIZDemo
