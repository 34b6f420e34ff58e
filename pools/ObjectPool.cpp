/*
 * Keeps reusable copies of stored objects, grouped by path. The static entry points forward to the
 * live instance and do nothing, or return none, when there is none. Preloading a path makes a
 * template and an idle set; GetObject takes from that set or makes a copy, and PoolObject and
 * PoolDestroy bring objects back through a delayed routine. _pathDict ties an instance ID to its
 * path, which decides whether a returned object is kept or destroyed.
 */
#include "pools/ObjectPool.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Resources.h"
#include "orbkit/utils/OrbExtension.h"

namespace {
// Where templates wait, well away from anything on screen.
constexpr engine::Vector3 kTemplatePosition{-100, -100, -100};
// Where fresh copies sit until their first frame has passed.
constexpr engine::Vector3 kFreshCopyPosition{-100, -100, 0};
}  // namespace

// ---- static entry points ----

void ObjectPool::Preload(const std::string& path, int count) {
    if (auto pool = Instance()) pool->IPreload(path, count);
}

void ObjectPool::RefillPool() {
    if (auto pool = Instance()) pool->InstanceRefill();
}

void ObjectPool::Reset() {
    if (auto pool = Instance()) pool->Ireset();
}

engine::Ref<engine::GameObject> ObjectPool::GetObject(const std::string& path, bool onlyPooled) {
    auto pool = Instance();
    return pool ? pool->IGetObject(path, onlyPooled) : engine::Ref<engine::GameObject>();
}

void ObjectPool::PoolObject(const engine::Ref<engine::GameObject>& obj, float delay) {
    // The routine is started on the pool, not on obj, which IPoolDestory has already made inactive
    // when it calls this.
    if (auto pool = Instance()) pool->StartRoutine(pool->DoPool(obj, delay));
}

void ObjectPool::PoolDestroy(const engine::Ref<engine::GameObject>& obj, float delay,
                             const std::string& sortingLayer) {
    if (auto pool = Instance()) pool->IPoolDestory(obj, delay, 0, sortingLayer);
}

// ---- instance ----

ObjectPool::IdleSet* ObjectPool::Idle(const std::string& path) {
    // Null means the path has not been preloaded since the last reset, which differs from an empty
    // set: IPoolObject destroys objects of such a path instead of keeping them.
    auto it = _poolDict.find(path);
    return it == _poolDict.end() ? nullptr : &it->second;
}

int ObjectPool::IdleCount(const std::string& path) const {
    auto it = _poolDict.find(path);
    return it == _poolDict.end() ? 0 : static_cast<int>(it->second.size());
}

int ObjectPool::RefillTarget(const std::string& path) const {
    auto it = _templateNum.find(path);
    return it == _templateNum.end() ? 0 : it->second;
}

engine::Ref<engine::GameObject> ObjectPool::CheckAndAddToTemplateDict(const std::string& path) {
    // Only successful loads are remembered, so a missing path is looked up, and warned about, on
    // each request.
    if (auto it = _templateDict.find(path); it != _templateDict.end()) return it->second;
    engine::Ref<engine::GameObject> stored = engine::Resources::LoadTemplate(path);
    if (!stored) {
        engine::Log::Warning("Path don't have prefab path is :" + path);
        return {};
    }
    engine::Ref<engine::GameObject> tpl = engine::Instantiate(*stored);
    tpl->transform()->SetPosition(kTemplatePosition);
    // Parented after it is placed, with its world position kept, so the template stays at
    // kTemplatePosition wherever the pool stands.
    tpl->transform()->SetParent(transform(), true);
    tpl->SetActive(false);
    _templateDict[path] = tpl;
    return tpl;
}

engine::Ref<engine::GameObject> ObjectPool::GenObject(const std::string& path) {
    engine::Ref<engine::GameObject> stored = engine::Resources::LoadTemplate(path);
    if (!stored) return {};
    return engine::Instantiate(*stored);
}

void ObjectPool::IPreload(const std::string& path, int count) {
    engine::Ref<engine::GameObject> tpl = CheckAndAddToTemplateDict(path);
    // A second preload of a path changes nothing: after counts of 5 and then 10, the refill target
    // is still 5.
    if (_poolDict.count(path)) return;
    // The set must exist before DoLoad runs, since DoLoad finds it through Idle and would
    // otherwise leave its copies out.
    _poolDict[path] = {};
    _poolOrder.push_back(path);
    DoLoad(tpl, count, path, true);
}

void ObjectPool::DoLoad(const engine::Ref<engine::GameObject>& tpl, int count, const std::string& path,
                        bool preLoad) {
    // A refill passes false, so that the number missing does not replace the target. The target is
    // stored even without a template, which lets a later refill try the path again.
    if (preLoad) _templateNum[path] = count;
    if (!tpl) return;  // the warning was written when the template was looked for
    for (int i = 0; i < count; ++i) {
        // A copy of the inactive template is inactive too.
        engine::Ref<engine::GameObject> copy = engine::Instantiate(*tpl, transform(), false);
        copy->transform()->SetPosition(kFreshCopyPosition);
        StartRoutine(DoActiveFalse(copy));
        _pathDict.try_emplace(copy->GetInstanceID(), path);
        if (IdleSet* idle = Idle(path); idle && std::find(idle->begin(), idle->end(), copy) == idle->end())
            idle->push_back(copy);
    }
}

// obj is taken by value because the routine goes on after its caller has returned.
engine::Routine ObjectPool::DoActiveFalse(engine::Ref<engine::GameObject> obj) {
    co_await engine::NextFrame();
    // The copy may have been destroyed during the frame waited.
    if (!obj) co_return;
    obj->SetActive(false);
    obj->transform()->SetPosition(engine::Vector3(0, 0, 0));
}

void ObjectPool::InstanceRefill() {
    for (const std::string& path : _poolOrder) {
        IdleSet* idle = Idle(path);
        auto target = _templateNum.find(path);
        if (!idle || target == _templateNum.end()) continue;
        // Copies in use are not counted: with a target of 5, 2 idle and 3 handed out, 3 more are
        // made.
        const int missing = target->second - static_cast<int>(idle->size());
        if (missing <= 0) continue;
        engine::Log::Warning("path is " + path + " addNum " + std::to_string(missing));
        DoLoad(CheckAndAddToTemplateDict(path), missing, path, false);
    }
}

engine::Ref<engine::GameObject> ObjectPool::IGetObject(const std::string& path, bool onlyPooled) {
    engine::Ref<engine::GameObject> result;
    if (IdleSet* idle = Idle(path); idle && !idle->empty()) {
        for (const auto& entry : *idle) {
            // The search stops at the first live, inactive entry. If there is none, result is left
            // as the last entry of the set.
            result = entry;
            if (entry && !entry->activeSelf()) break;
        }
        if (!result) {
            // Destroyed entries stay where they are; a fresh copy comes straight from the stored object.
            result = GenObject(path);
        } else {
            idle->erase(std::find(idle->begin(), idle->end(), result));
        }
    }
    // With onlyPooled set, an empty set or a path never preloaded gives none instead of a new
    // copy.
    if (!result && !onlyPooled) {
        if (engine::Ref<engine::GameObject> tpl = CheckAndAddToTemplateDict(path))
            result = engine::Instantiate(*tpl);
    }
    if (!result) return {};
    // Preloaded copies are already listed and keep their entry; a copy made here needs one so that
    // IPoolObject can find its path.
    _pathDict.try_emplace(result->GetInstanceID(), path);
    result->transform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    result->SetActive(true);
    return result;
}

void ObjectPool::IPoolObject(const engine::Ref<engine::GameObject>& obj) {
    if (!obj) return;
    auto known = _pathDict.find(obj->GetInstanceID());
    IdleSet* idle = known == _pathDict.end() ? nullptr : Idle(known->second);
    // Reached for objects the pool does not know and for copies whose path was never preloaded.
    if (!idle) {
        engine::Object::Destroy(obj);
        return;
    }
    obj->SetActive(false);
    obj->transform()->SetParent(transform(), false);
    OrbKit::Utils::OrbExtension::StopParticle(obj);
    // Returning an object twice must not list it twice, or two callers could be given the same
    // one.
    if (std::find(idle->begin(), idle->end(), obj) == idle->end()) idle->push_back(obj);
}

engine::Routine ObjectPool::DoPool(engine::Ref<engine::GameObject> obj, float delay) {
    co_await engine::WaitForSeconds(delay);
    // The instance is asked for again because the pool may have become unavailable during the
    // wait; IPoolObject in turn checks whether obj still exists.
    if (auto pool = Instance()) pool->IPoolObject(obj);
}

void ObjectPool::IPoolDestory(const engine::Ref<engine::GameObject>& obj, float delay, int nodeCount,
                              const std::string& sortingLayer) {
    if (!obj) return;
    if (_pathDict.count(obj->GetInstanceID())) {
        // Pool-made: gone from sight at once, idle again a frame later; the delay does not apply.
        obj->SetActive(false);
        obj->transform()->SetParent(transform(), false);
        if (!sortingLayer.empty()) OrbKit::Utils::OrbExtension::SetSortingLayer(obj, sortingLayer);
        PoolObject(obj, 0.0f);
        return;
    }
    // Before an object from elsewhere is destroyed, its direct children go through this method
    // too, so that pool-made ones are moved back to the pool instead of dying with it. The count
    // of 1 stops the descent there, so pool-made objects deeper down are not saved.
    if (nodeCount == 0) {
        // The children are collected first because the calls below can move them to another
        // parent, changing the list being walked.
        std::vector<engine::Ref<engine::GameObject>> children;
        for (engine::Transform* child : obj->transform()->children())
            children.emplace_back(child->gameObject());
        for (const auto& child : children) IPoolDestory(child, delay, 1, "");
    }
    engine::Object::Destroy(obj, delay);
}

// Copies handed out are not destroyed here, but their _pathDict entries go, so IPoolObject
// destroys them when they come back. Refilling does nothing until paths are preloaded again.
void ObjectPool::Ireset() {
    for (auto& [path, tpl] : _templateDict)
        if (tpl) engine::Object::Destroy(tpl);
    _templateDict.clear();
    _pathDict.clear();
    for (auto& [path, idle] : _poolDict)
        for (auto& copy : idle)
            if (copy) engine::Object::Destroy(copy);
    _poolDict.clear();
    _poolOrder.clear();
    _templateNum.clear();
}
