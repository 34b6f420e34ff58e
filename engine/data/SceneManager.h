#pragma once
// Scenes by build index and by name. The build list is assets/build.json: {"scenes": ["scenes/Start", ...]};
// index 0 is the start-up scene. A load takes effect at the end of the frame: the objects that do not
// survive scene loads are torn down, the new scene is built (Awake and OnEnable of each object as it is
// placed), then sceneLoaded is raised.
//
//   SceneManager::LoadScene(3);
//   auto op = SceneManager::LoadSceneAsync("Level3");   // co_await op; in a routine
//   if (SceneManager::CanLoad(29)) ...
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class SceneManager {
public:
    static bool LoadScene(int buildIndex);
    // By the name of a build-list scene, or by a resource path ("scenes/Gallery") for scenes outside it.
    static bool LoadScene(const std::string& name);
    static bool LoadScenePath(const std::string& path);
    // Finishes at the end of the next frame (never inside the frame it was asked in).
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static bool CanLoad(int buildIndex);
    static int sceneCountInBuildSettings();
    static int BuildIndexOf(const std::string& name);  // -1 when not in the build list
    static Scene* GetActiveScene();
    // Done on the next frame; drops cached assets nothing else holds.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    // Raised after a scene has been loaded and built.
    static Event<void(Scene&)> sceneLoaded;
    // Raised when a requested scene could not be built (its data errors are logged): its resource path and
    // build index (-1 outside the build list). The scene it replaced is gone; a handler may load another.
    static Event<void(const std::string&, int)> sceneLoadFailed;

    // The build list (resource paths of the scene files, without extension).
    static const std::vector<std::string>& BuildList();
    static void ReloadBuildList();

private:
    static bool Request(int buildIndex, const std::shared_ptr<AsyncOperation>& op);
};

}  // namespace engine
