/*
 * Turns requests for a scene, by index, name or path, into a SceneLoadRequest that the engine
 * carries out later. The build list is read from build.json on first use and again when the assets
 * folder changes; the index and name lookups go through it. Build-list loads pass through Request,
 * which checks the index and the file, while LoadScenePath goes to the engine directly. Both use
 * LoadOf, whose callbacks build the objects and raise sceneLoaded or sceneLoadFailed. A true
 * result therefore means that the load was accepted, not that the scene has been built.
 */
#include "engine/data/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataParser.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"

namespace engine {

Event<void(Scene&)> SceneManager::sceneLoaded;
Event<void(const std::string&, int)> SceneManager::sceneLoadFailed;

namespace {
struct BuildListState {
    std::vector<std::string> scenes;
    // The assets folder the list was read from; empty makes BuildList read it again.
    std::string loadedFrom;
    bool hooked = false;
};
BuildListState& B() {
    static BuildListState b;
    if (!b.hooked) {
        b.hooked = true;
        Engine::AddResetHook([] {
            B().scenes.clear();
            B().loadedFrom.clear();
            SceneManager::sceneLoaded.Clear();
        });
    }
    return b;
}

std::string SceneName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
// The load of the scene file at a resource path: built at the end of the frame, then sceneLoaded.
SceneLoadRequest LoadOf(const std::string& path, int buildIndex) {
    SceneLoadRequest request;
    request.name = SceneName(path);
    request.buildIndex = buildIndex;
    // Captures copies, because this runs after the requesting call has returned. The file is also
    // located at that point, not when the load is requested.
    request.build = [path, buildIndex](Scene& scene) {
        const bool built =
            ObjectBuilder::BuildScene(Resources::Locate(path, {".scene"}), path + ".scene", scene);
        if (!built) SceneManager::sceneLoadFailed.Invoke(path, buildIndex);
        return built;
    };
    request.loaded = [](Scene& scene) { SceneManager::sceneLoaded.Invoke(scene); };
    return request;
}
}  // namespace

void SceneManager::ReloadBuildList() {
    BuildListState& b = B();
    b.scenes.clear();
    // Recorded before parsing, so a missing or malformed build.json is reported once and leaves an
    // empty list, instead of being parsed again on every BuildList call.
    b.loadedFrom = Resources::AssetsDir();
    std::string file = b.loadedFrom + "/build.json";
    std::string error;
    auto doc = DataParser::ParseFile(file, "build.json", error);
    if (!doc) {
        Log::Error(error);
        return;
    }
    const DataValue* scenes = doc->Get("scenes");
    if (!scenes || !scenes->IsArray()) {
        Log::Error("build.json: expected \"scenes\": [...]");
        return;
    }
    // Entries that are not strings take up no index: in ["scenes/A", 5, "scenes/B"], scenes/B has
    // index 1.
    for (const auto& s : scenes->items)
        if (s.IsString()) b.scenes.push_back(s.text);
}

const std::vector<std::string>& SceneManager::BuildList() {
    BuildListState& b = B();
    if (b.loadedFrom != Resources::AssetsDir() || b.loadedFrom.empty()) ReloadBuildList();
    return b.scenes;
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}

bool SceneManager::CanLoad(int buildIndex) {
    const auto& list = BuildList();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return false;
    // Checks only that the file exists; errors in its data show up when the scene is built.
    return !Resources::Locate(list[static_cast<size_t>(buildIndex)], {".scene"}).empty();
}

int SceneManager::BuildIndexOf(const std::string& name) {
    const auto& list = BuildList();
    // Accepts the last path segment or the whole entry, so "Start" and "scenes/Start" both find
    // "scenes/Start". With equal names the lowest index wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (SceneName(list[i]) == name || list[i] == name) return static_cast<int>(i);
    return -1;
}

Scene* SceneManager::GetActiveScene() {
    return Engine::current().activeScene();
}

bool SceneManager::Request(int buildIndex, const std::shared_ptr<AsyncOperation>& op) {
    if (!CanLoad(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it has not been added to the build list or does not exist.");
        return false;
    }
    SceneLoadRequest request = LoadOf(BuildList()[static_cast<size_t>(buildIndex)], buildIndex);
    request.operation = op;
    // Asked for in frame 10, an asynchronous load may start in frame 11 at the earliest, which
    // gives the caller time to wait on the operation.
    if (op) request.notBeforeFrame = Engine::current().clock().frameCount + 1;
    Engine::current().RequestSceneLoad(std::move(request));
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    return Request(buildIndex, nullptr);
}

bool SceneManager::LoadScenePath(const std::string& path) {
    if (Resources::Locate(path, {".scene"}).empty()) {
        Log::Error("Scene '" + path + "' couldn't be loaded: no such scene file.");
        return false;
    }
    Engine::current().RequestSceneLoad(LoadOf(path, BuildIndexOf(SceneName(path))));
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    // A slash marks a resource path, which need not be in the build list.
    if (name.find('/') != std::string::npos) return LoadScenePath(name);
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build list.");
        return false;
    }
    return Request(index, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    // A refused request returns null instead of an operation, so callers must check before waiting
    // on it.
    if (!Request(buildIndex, op)) return nullptr;
    op->SetProgress(0.9f);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    // There is no path branch here: a name with a slash is found only if it equals a build-list
    // entry.
    int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name +
                   "' couldn't be loaded because it has not been added to the build list.");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    int frame = Engine::current().clock().frameCount;
    // Shared because the hook needs its own id to remove itself, and that id is known only after
    // AddFrameHook returns, when the lambda has already copied its captures.
    auto id = std::make_shared<int>(0);
    *id = Engine::current().AddFrameHook(FramePhase::EndOfFrame, [op, frame, id] {
        // Skips the end of the frame the call was made in: called in frame 10, the assets are
        // dropped in frame 11.
        if (Engine::current().clock().frameCount <= frame) return;
        Resources::UnloadUnusedAssets();
        op->Complete();
        Engine::current().RemoveFrameHook(*id);
    });
    return op;
}

}  // namespace engine
