#pragma once
// The process-wide pool of copies of stored object templates (resource paths). Preload makes idle copies;
// GetObject takes one out (active, at local position 0); PoolObject hands one back after a delay; PoolDestroy
// hands a pool-made object back at once and destroys anything else after the delay. Copies the pool did not
// make, or whose path was never preloaded, are destroyed when handed back.
//
//   ObjectPool::Preload("prefabs/actions/Spark", 10);
//   Ref<GameObject> spark = ObjectPool::GetObject("prefabs/actions/Spark", /*onlyPooled=*/false);
//   spark->transform()->SetParent(effects->transform(), false);
//   ObjectPool::PoolObject(spark, 1.5f);
//
// The pool is an OrbKit::Singleton: its object (the parent of every template and idle copy) survives scene
// loads, and once the application quits every entry point does nothing (taking yields none).
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "orbkit/utils/Singleton.h"

class ObjectPool : public OrbKit::Singleton<ObjectPool> {
public:
    static void Preload(const std::string& path, int count);
    static void RefillPool();
    static void Reset();
    static engine::Ref<engine::GameObject> GetObject(const std::string& path, bool onlyPooled);
    static void PoolObject(const engine::Ref<engine::GameObject>& obj, float delay);
    static void PoolDestroy(const engine::Ref<engine::GameObject>& obj, float delay,
                            const std::string& sortingLayer);

    // Makes count idle copies of path; only the first preload of a path does anything.
    void IPreload(const std::string& path, int count);
    // Tops every preloaded path back up to its first preload's count (copies handed out do not count).
    void InstanceRefill();
    void Ireset();
    engine::Ref<engine::GameObject> IGetObject(const std::string& path, bool onlyPooled);
    void IPoolObject(const engine::Ref<engine::GameObject>& obj);
    void IPoolDestory(const engine::Ref<engine::GameObject>& obj, float delay, int nodeCount,
                      const std::string& sortingLayer);

    // For tools and tests: how many idle copies path has (destroyed ones included), and its refill target.
    int IdleCount(const std::string& path) const;
    int RefillTarget(const std::string& path) const;
    bool Knows(const engine::Ref<engine::GameObject>& obj) const {
        return obj && _pathDict.count(obj->GetInstanceID());
    }

private:
    engine::Ref<engine::GameObject> CheckAndAddToTemplateDict(const std::string& path);
    void DoLoad(const engine::Ref<engine::GameObject>& tpl, int count, const std::string& path, bool preLoad);
    engine::Ref<engine::GameObject> GenObject(const std::string& path);
    engine::Routine DoActiveFalse(engine::Ref<engine::GameObject> obj);
    engine::Routine DoPool(engine::Ref<engine::GameObject> obj, float delay);

    // An idle set keeps the order its members came in.
    using IdleSet = std::vector<engine::Ref<engine::GameObject>>;
    IdleSet* Idle(const std::string& path);

    std::unordered_map<std::string, engine::Ref<engine::GameObject>> _templateDict;
    std::unordered_map<std::string, IdleSet> _poolDict;
    std::vector<std::string> _poolOrder;  // the paths of _poolDict, in the order they were entered
    std::unordered_map<int, std::string> _pathDict;
    std::unordered_map<std::string, int> _templateNum;
};
