#pragma once
// Facts about the running application and the platform it runs on. On this desktop build they come from
// the real machine where one exists and from the deployment settings otherwise.
//
//   std::string save = Application::persistentDataPath();
//   if (Application::internetReachability() == NetworkReachability::NotReachable) ...
//   Application::Quit();
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/GraphicsInfo.h"

namespace engine {

enum class RuntimePlatform {
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    Android,
    IPhonePlayer,
    WebGLPlayer,
    LinuxEditor,
    WindowsEditor,
    OSXEditor
};
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown
};

const char* RuntimePlatformName(RuntimePlatform p);
const char* SystemLanguageName(SystemLanguage l);
// "fr_FR.UTF-8" -> French, "zh_CN" -> ChineseSimplified, "C" -> English; Unknown when not recognised.
SystemLanguage SystemLanguageFromLocale(const std::string& locale);

class Application {
public:
    // The persistent data folder: --data-dir on the command line, else CROSSROADS_DATA_DIR, else
    // $XDG_DATA_HOME/crossroads (or ~/.local/share/crossroads). Created when missing; empty on failure.
    static std::string ResolveDataDir(const std::string& commandLineValue);

    static std::string persistentDataPath();
    static std::string dataPath();      // the assets folder
    static std::string version();       // deployment "app.version"
    static std::string identifier();    // deployment "app.identifier"
    static std::string productName();   // deployment "app.product_name"
    static RuntimePlatform platform();  // deployment "app.platform" (e.g. "Android"), else this machine's
    static bool isMobilePlatform();
    // Running inside the engine's editor: one of the editor platforms of app.platform.
    static bool isEditor();

    // A real check (an interface other than loopback is up), unless overridden.
    static NetworkReachability internetReachability();
    static void OverrideReachability(std::optional<NetworkReachability> value);

    // From LC_ALL / LC_MESSAGES / LANG, unless overridden (the game's --lang option).
    static SystemLanguage systemLanguage();
    static void OverrideSystemLanguage(std::optional<SystemLanguage> value);

    // Asks the platform to open a link (http, https or mailto only; anything else is refused with one log
    // line). The window front-end opens it with the desktop's handler; headless, the link is logged.
    static void OpenURL(const std::string& url);
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);

    static void Quit();
    static bool isPlaying();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
};

class SystemInfo {
public:
    static std::string deviceModel();  // deployment "device.model", else the machine's product name
    static std::string deviceName();   // the host name
    static std::string
    deviceUniqueIdentifier();  // random, made once per installation, kept in the data folder
    static std::string operatingSystem();
    static int systemMemorySize();  // megabytes
    static int processorCount();

    // Graphics facts (see GraphicsInfo.h).
    static std::string graphicsDeviceName() { return GraphicsInfo::graphicsDeviceName(); }
    static int graphicsMemorySize() { return GraphicsInfo::graphicsMemorySize(); }
    static GraphicsDeviceType graphicsDeviceType() { return GraphicsInfo::graphicsDeviceType(); }
    static int maxTextureSize() { return GraphicsInfo::maxTextureSize(); }
    static int graphicsShaderLevel() { return GraphicsInfo::graphicsShaderLevel(); }
    static bool SupportsTextureFormat(TextureFormat f) { return GraphicsInfo::SupportsTextureFormat(f); }
};

}  // namespace engine
