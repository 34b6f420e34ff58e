/*
 * Remembers a scene request in per-engine state and carries it out either directly, through the
 * static load calls, or from the component. In the component, Awake frees unused assets before
 * Start begins the asynchronous load of the remembered target.
 */
#include "game/ClearSceneData.h"

#include "engine/core/EngineLocal.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/render/LoadedAssets.h"

namespace {
// The defaults matter: if nothing was requested, Start loads scene index 0.
struct Request {
    bool isLoadByName = false;
    std::string nextSceneName;
    int nextSceneIndex = 0;
};
Request& Last() {
    return engine::EngineLocal<Request>();
}
}  // namespace

bool& ClearSceneData::isLoadByName() {
    return Last().isLoadByName;
}
std::string& ClearSceneData::nextSceneName() {
    return Last().nextSceneName;
}
int& ClearSceneData::nextSceneIndex() {
    return Last().nextSceneIndex;
}

void ClearSceneData::LoadLevelByIndex(int index) {
    engine::SceneManager::UnloadUnusedAssets();
    engine::SceneManager::LoadScene(index);
    isLoadByName() = false;
    nextSceneIndex() = index;
}

void ClearSceneData::LoadSceneByName(const std::string& name) {
    engine::SceneManager::UnloadUnusedAssets();
    isLoadByName() = true;
    nextSceneName() = name;
    engine::SceneManager::LoadScene(name);
}

// The name is taken by value because a coroutine outlives the call that starts it; a reference
// could dangle after the first suspension. The operation is kept in async, and a null one ends the
// routine at once.
engine::Routine ClearSceneData::AsyncLoadScene(std::string sceneName) {
    async = engine::SceneManager::LoadSceneAsync(sceneName);
    if (async) co_await async;
}

engine::Routine ClearSceneData::AsyncLoadSceneByIndex(int sceneIndex) {
    async = engine::SceneManager::LoadSceneAsync(sceneIndex);
    if (async) co_await async;
}

void ClearSceneData::Awake() {
    {
        // Looked up and let go at once: what only these lists held is free for the unload below.
        auto materials = engine::FindLoadedMaterials();
        auto textures = engine::FindLoadedTextures();
    }
    engine::Resources::UnloadUnusedAssets();
    // Memory is released as the last reference goes: there is no collector to run.
}

void ClearSceneData::Start() {
    if (isLoadByName())
        StartRoutine(AsyncLoadScene(nextSceneName()));
    else
        StartRoutine(AsyncLoadSceneByIndex(nextSceneIndex()));
}

void ClearSceneData::OnDestroy() {
    // Drops this component's share of the operation; other holders keep theirs.
    async.reset();
}
