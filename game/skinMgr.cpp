/*
 * Holds the list of skins and publishes it: Awake records the number of entries and the instance
 * in the shared Catalogue, which skinCount() and current() read.
 */
#include "game/skinMgr.h"

#include "engine/core/ComponentBinder.h"
#include "engine/core/EngineLocal.h"

namespace {
// Kept outside the component so that both values can be asked for before a catalogue wakes; the
// count is then 0.
struct Catalogue {
    engine::Ref<skinMgr> instance;
    int count = 0;
};
Catalogue& Live() {
    return engine::EngineLocal<Catalogue>();
}
}  // namespace

void skinData::BindFields(engine::FieldList<skinData>& f) {
    f.Field("icon", &skinData::icon);
    f.Field("bodyName", &skinData::bodyName);
}

engine::Ref<skinMgr> skinMgr::current() {
    return Live().instance;
}

int& skinMgr::skinCount() {
    return Live().count;
}

const skinData* skinMgr::Find(int id) const {
    if (id < 0 || id >= static_cast<int>(skinDatas.size())) return nullptr;
    return &skinDatas[static_cast<size_t>(id)];
}

void skinMgr::Awake() {
    // Counted once, here: entries added to skinDatas later do not change it, while Find checks the
    // vector's present size.
    Live().count = static_cast<int>(skinDatas.size());
    Live().instance = engine::Ref<skinMgr>(this);
}

void skinMgr::Bind(engine::ComponentBinder<skinMgr>& b) {
    b.Field("skinDatas", &skinMgr::skinDatas);
}
