#include "game/watch/LevelWatcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "engine/core/DataValue.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/DataParser.h"
#include "engine/data/ObjectBuilder.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/InitMgr.h"
#include "game/levellist/LevelList.h"
#include "l10n/LocalizationManager.h"

namespace fs = std::filesystem;

namespace watch {

namespace {

// The caption tables a level's texts come from (every language, and the override tables).
constexpr const char* kCaptionFolders[] = {"localization/commontext", "localization/extraText"};
// Over every screen of the game, advertisements included.
constexpr int kErrorSortingOrder = 1000;
// Lines of errors the window shows; the rest are counted (the log has them all).
constexpr size_t kShownErrors = 14;

// The resource paths of the timeline files a scene names: every "timeline" member that is a path.
void CollectTimelines(const engine::DataValue& v, std::vector<std::string>& out) {
    if (v.IsObject()) {
        for (const auto& [key, member] : v.members) {
            if (key == "timeline" && member.IsString())
                out.push_back(member.text);
            else
                CollectTimelines(member, out);
        }
    } else if (v.IsArray()) {
        for (const auto& item : v.items) CollectTimelines(item, out);
    }
}

// Every regular file directly in a folder (none when it is missing).
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string Relative(const std::string& path) {
    const std::string root = engine::Resources::AssetsDir() + "/";
    return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
}

engine::RectTransform* Rect(engine::GameObject& g) {
    return dynamic_cast<engine::RectTransform*>(g.transform());
}

engine::Ref<engine::Text> Label(engine::Transform* parent, const std::string& name, int size,
                                engine::Color color) {
    auto g = engine::GameObject::Create(name, parent);
    auto text = g->AddComponent<engine::Text>();
    text->fontSize = size;
    text->color = color;
    text->raycastTarget = false;
    text->supportRichText = false;  // error messages quote data, which may hold '<'
    return text;
}

}  // namespace

LevelWatcher::LevelWatcher() {
    hook_ = engine::Engine::current().AddFrameHook(engine::FramePhase::Input, [this] { Poll(); });
}

LevelWatcher::~LevelWatcher() {
    if (engine::Engine* e = engine::Engine::currentOrNull()) e->RemoveFrameHook(hook_);
}

LevelWatcher::Stamp LevelWatcher::StampOf(const std::string& path) {
    // One stat call a file: this runs for every watched file every frame.
    Stamp s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.modified = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.size = static_cast<uintmax_t>(st.st_size);
    return s;
}

std::vector<std::string> LevelWatcher::files() const {
    std::vector<std::string> out;
    for (const auto& [path, stamp] : stamps_) out.push_back(path);
    return out;
}

void LevelWatcher::Poll() {
    engine::Engine& engine = engine::Engine::current();
    // A load under way (the game's own, or a reload) is let through first.
    if (engine.sceneLoadPending()) return;
    engine::Scene* active = engine.activeScene();
    // The error scene stands for the level it replaced: keep watching that level.
    if (active && active->name() != kErrorScene) {
        const game::LevelList& list = game::LevelList::Current();
        const int index = active->buildIndex();
        if (index >= 1 && index <= list.count()) {
            if (index != buildIndex_) Follow(index, list.levels()[static_cast<size_t>(index - 1)]);
        } else if (buildIndex_ >= 0) {
            Follow(-1, "");
        }
    }
    if (buildIndex_ < 0) return;
    std::vector<std::string> changed;
    for (const auto& [path, stamp] : stamps_)
        if (!(StampOf(path) == stamp)) changed.push_back(Relative(path));
    if (changed.empty()) return;
    Rescan();
    Reload(changed);
}

void LevelWatcher::Follow(int buildIndex, const std::string& level) {
    buildIndex_ = buildIndex;
    level_ = level;
    errors_.clear();
    stamps_.clear();
    if (buildIndex_ < 0) return;
    Rescan();
    engine::Log::Info("watch: " + level_ + " (" + std::to_string(stamps_.size()) + " files)");
}

void LevelWatcher::Rescan() {
    const std::string assets = engine::Resources::AssetsDir();
    std::vector<std::string> paths = {assets + "/" + level_ + ".scene", assets + "/" + level_};
    // Its folder is watched itself too: a file added, removed or renamed there changes the folder.
    for (const std::string& f : FilesIn(assets + "/" + level_)) paths.push_back(f);
    std::string error;
    if (auto doc = engine::DataParser::ParseFile(paths.front(), level_ + ".scene", error)) {
        std::vector<std::string> timelines;
        CollectTimelines(*doc, timelines);
        for (const std::string& t : timelines)
            if (engine::Resources::IsSafePath(t)) paths.push_back(assets + "/" + t + ".timeline");
    }
    for (const char* folder : kCaptionFolders)
        for (const std::string& f : FilesIn(assets + "/" + folder)) paths.push_back(f);
    stamps_.clear();
    for (const std::string& p : paths) stamps_[p] = StampOf(p);
}

std::vector<std::string> LevelWatcher::Check() const {
    std::vector<std::string> errors;
    // The caption tables first: a broken one would leave every caption empty.
    for (const auto& [path, stamp] : stamps_) {
        if (!stamp.exists || path.size() < 5 || path.compare(path.size() - 5, 5, ".json") != 0) continue;
        std::string error;
        if (!engine::DataParser::ParseFile(path, Relative(path), error)) errors.push_back(error);
    }
    const std::string scene = level_ + ".scene";
    const std::string file = engine::Resources::AssetsDir() + "/" + scene;
    if (!StampOf(file).exists) {
        errors.push_back(scene + ":0:0: the scene file is missing");
        return errors;
    }
    // Built dormant exactly as the load would build it: every error the load would meet, and no more.
    engine::ObjectBuilder::CheckScene(file, scene, &errors);
    return errors;
}

void LevelWatcher::Reload(const std::vector<std::string>& changed) {
    ++reloads_;
    std::string what;
    for (const std::string& c : changed) what += (what.empty() ? "" : ", ") + c;
    errors_ = Check();
    HideGameScreens();
    if (!errors_.empty()) {
        engine::Log::Warning(
            "watch: " + what + " changed; " + level_ + " has " + std::to_string(errors_.size()) +
            (errors_.size() == 1 ? " data error" : " data errors") + ", shown until a save mends it");
        ShowErrors();
        return;
    }
    // Cached files (the caption tables) are read again, and the shown language takes the new texts.
    engine::Resources::UnloadUnusedAssets();
    if (!OrbKit::LocalizationManager::IsShuttingDown())
        if (auto l10n = OrbKit::LocalizationManager::Instance()) l10n->SetCurrentLang(l10n->CurrentLang());
    engine::Log::Info("watch: " + what + " changed; " + level_ + " restarts");
    engine::SceneManager::LoadScene(buildIndex_);
}

void LevelWatcher::HideGameScreens() {
    if (!InitMgr::isInit()) return;
    auto mgr = InitMgr::current();
    mgr->DisableAllUI();
    mgr->OnHideLevelSelect();
    mgr->HideSkinRoot();
}

void LevelWatcher::ShowErrors() {
    std::string shown = "Fix the data and save: the level comes back.\n\n";
    for (size_t i = 0; i < errors_.size() && i < kShownErrors; ++i) shown += errors_[i] + "\n\n";
    if (errors_.size() > kShownErrors)
        shown += "... and " + std::to_string(errors_.size() - kShownErrors) + " more in the log\n";
    engine::SceneLoadRequest request;
    request.name = kErrorScene;
    request.buildIndex = -1;
    request.build = [shown, level = level_](engine::Scene&) {
        auto root = engine::GameObject::Create("Data error");
        root->AddComponent<engine::Canvas>()->sortingOrder = kErrorSortingOrder;
        auto panel = engine::GameObject::Create("Panel", root->transform());
        panel->AddComponent<engine::Image>()->color = engine::Color(0.10f, 0.06f, 0.07f, 1);
        Rect(*panel)->SetLayout({0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        auto title = Label(panel->transform(), "Title", 30, engine::Color(1, 0.45f, 0.4f, 1));
        title->text = level + ": data error";
        title->alignment = engine::TextAnchor::MiddleLeft;
        Rect(*title->gameObject())->SetLayout({0, 1}, {1, 1}, {0, -50}, {-40, 60}, {0.5f, 0.5f});
        auto body = Label(panel->transform(), "Errors", 18, engine::Color(0.95f, 0.92f, 0.9f, 1));
        body->text = shown;
        Rect(*body->gameObject())->SetLayout({0, 0}, {1, 1}, {0, -50}, {-40, -140}, {0.5f, 0.5f});
        return true;
    };
    engine::Engine::current().RequestSceneLoad(std::move(request));
}

}  // namespace watch
