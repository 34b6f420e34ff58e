/*
 * Answers questions about the running program and the machine it runs on. Application settings go
 * through ConfigString to the current Engine's deployment settings and fall back to built-in
 * defaults when there is no engine, so those queries also work before one exists. Reachability and
 * language check an override held in a file-level variable first, and only then ask the system.
 * The device identifier ties the two halves together: it is stored in the folder that
 * persistentDataPath reports.
 */
#include "engine/platform/Application.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/sysinfo.h>
#endif
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/files/SafeFile.h"

namespace engine {

namespace {
// An empty optional means no override, so the query asks the system. Any held value wins,
// including NotReachable or Unknown.
std::optional<NetworkReachability> g_reachability;
std::optional<SystemLanguage> g_language;
int g_targetFrameRate = -1;

struct LanguageCode {
    const char* code;
    SystemLanguage language;
};
// Searched from the top with lowercase codes, so entries must be lowercase. Several codes may
// share a language: "nb" and "no" both give Norwegian. Chinese has no entry because
// SystemLanguageFromLocale settles it before the search.
constexpr LanguageCode kLanguages[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},
    {"eu", SystemLanguage::Basque},        {"be", SystemLanguage::Belarusian},
    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},
    {"nl", SystemLanguage::Dutch},         {"en", SystemLanguage::English},
    {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},
    {"de", SystemLanguage::German},        {"el", SystemLanguage::Greek},
    {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},       {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},
    {"pt", SystemLanguage::Portuguese},    {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},        {"sl", SystemLanguage::Slovenian},
    {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},     {"vi", SystemLanguage::Vietnamese},
    {"hi", SystemLanguage::Hindi},
};

// Indexed by the numeric value of SystemLanguage, so the order must match the enum exactly:
// English is 10 there and the eleventh string here. A language added to the enum needs its name at
// the same position, or every later name shifts.
const char* kLanguageNames[] = {"Afrikaans",
                                "Arabic",
                                "Basque",
                                "Belarusian",
                                "Bulgarian",
                                "Catalan",
                                "Chinese",
                                "Czech",
                                "Danish",
                                "Dutch",
                                "English",
                                "Estonian",
                                "Faroese",
                                "Finnish",
                                "French",
                                "German",
                                "Greek",
                                "Hebrew",
                                "Hungarian",
                                "Icelandic",
                                "Indonesian",
                                "Italian",
                                "Japanese",
                                "Korean",
                                "Latvian",
                                "Lithuanian",
                                "Norwegian",
                                "Polish",
                                "Portuguese",
                                "Romanian",
                                "Russian",
                                "SerboCroatian",
                                "Slovak",
                                "Slovenian",
                                "Spanish",
                                "Swedish",
                                "Thai",
                                "Turkish",
                                "Ukrainian",
                                "Vietnamese",
                                "ChineseSimplified",
                                "ChineseTraditional",
                                "Hindi",
                                "Unknown"};

std::string ConfigString(const char* key, const char* def) {
    Engine* e = Engine::currentOrNull();
    return e ? e->deployment().String(key, def) : std::string(def);
}

// A file that cannot be opened gives an empty string, because getline then leaves the line empty.
// Callers treat that as "not known".
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}
}  // namespace

// Application::platform compares the "app.platform" setting with these strings, so changing one
// also changes which setting values are recognised.
const char* RuntimePlatformName(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::LinuxPlayer:
            return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer:
            return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer:
            return "OSXPlayer";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::IPhonePlayer:
            return "IPhonePlayer";
        case RuntimePlatform::WebGLPlayer:
            return "WebGLPlayer";
        case RuntimePlatform::LinuxEditor:
            return "LinuxEditor";
        case RuntimePlatform::WindowsEditor:
            return "WindowsEditor";
        case RuntimePlatform::OSXEditor:
            return "OSXEditor";
    }
    // Reached only by a value outside the enumerators, since each case returns.
    return "LinuxPlayer";
}

// The value is used directly as an array index, so it must be one of the enumerators.
const char* SystemLanguageName(SystemLanguage l) {
    return kLanguageNames[static_cast<int>(l)];
}

SystemLanguage SystemLanguageFromLocale(const std::string& locale) {
    // rfind with position 0 can match only at the start, which makes this a prefix test: "C.UTF-8"
    // counts as the plain C locale.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0)
        return SystemLanguage::English;
    // Cuts at the first separator of either locale style, so "pt_BR.UTF-8" and "pt-BR" both leave
    // "pt". With no separator the whole string is kept.
    std::string lang = locale.substr(0, locale.find_first_of("_.@-"));
    for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lang == "zh") {
        // Looks in the full locale because the region or script has already been cut from lang.
        // "zh_HK.UTF-8" gives ChineseTraditional; a bare "zh" gives ChineseSimplified.
        bool traditional = locale.find("TW") != std::string::npos || locale.find("HK") != std::string::npos ||
                           locale.find("Hant") != std::string::npos;
        return traditional ? SystemLanguage::ChineseTraditional : SystemLanguage::ChineseSimplified;
    }
    for (const auto& l : kLanguages)
        if (lang == l.code) return l.language;
    return SystemLanguage::Unknown;
}

std::string Application::ResolveDataDir(const std::string& commandLineValue) {
    std::string dir = commandLineValue;
    // A variable that is set but empty leaves dir empty, so the search goes on to the defaults
    // below.
    if (dir.empty())
        if (const char* env = std::getenv("CROSSROADS_DATA_DIR")) dir = env;
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
            dir = std::string(xdg) + "/crossroads";
        else if (const char* home = std::getenv("HOME"))
            dir = std::string(home) + "/.local/share/crossroads";
        else
            dir = "./crossroads-data";
    }
    // The error_code overload reports failure without throwing. A folder that already exists is
    // not an error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + dir + ": " + ec.message());
        return {};
    }
    return dir;
}

// Empty when no engine is running; deviceUniqueIdentifier relies on this to know that there is
// nowhere to keep its file.
std::string Application::persistentDataPath() {
    Engine* e = Engine::currentOrNull();
    return e ? e->config().dataDir : std::string();
}

std::string Application::dataPath() {
    Engine* e = Engine::currentOrNull();
    return e ? e->config().assetsDir : std::string();
}

std::string Application::version() {
    return ConfigString("app.version", "1.0.0");
}
std::string Application::identifier() {
    return ConfigString("app.identifier", "com.crossroads.game");
}
std::string Application::productName() {
    return ConfigString("app.product_name", "Crossroads");
}

// LinuxPlayer is left out of the list because it is the fallback: an unset, unknown or differently
// capitalised name ends there too.
RuntimePlatform Application::platform() {
    std::string name = ConfigString("app.platform", "");
    for (auto p : {RuntimePlatform::Android, RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer,
                   RuntimePlatform::OSXPlayer, RuntimePlatform::WebGLPlayer, RuntimePlatform::LinuxEditor,
                   RuntimePlatform::WindowsEditor, RuntimePlatform::OSXEditor})
        if (name == RuntimePlatformName(p)) return p;
    return RuntimePlatform::LinuxPlayer;
}

bool Application::isEditor() {
    auto p = platform();
    return p == RuntimePlatform::LinuxEditor || p == RuntimePlatform::WindowsEditor ||
           p == RuntimePlatform::OSXEditor;
}

bool Application::isMobilePlatform() {
    auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

NetworkReachability Application::internetReachability() {
    if (g_reachability) return *g_reachability;
#ifdef __EMSCRIPTEN__
    // In a page: what the browser knows of its connection.
    return EM_ASM_INT({ return navigator.onLine ? 1 : 0; })
               ? NetworkReachability::ReachableViaLocalAreaNetwork
               : NetworkReachability::NotReachable;
#else
    ifaddrs* list = nullptr;
    // Nothing has been allocated when the call fails, so there is no list to free.
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    // Stops at the first interface that is enabled, running and not loopback. An entry can have a
    // null ifa_addr, and such entries do not count.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    // The interface flags do not tell the kind of network, so ReachableViaCarrierDataNetwork can
    // come only from the override.
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
#endif
}

void Application::OverrideReachability(std::optional<NetworkReachability> value) {
    g_reachability = value;
}

SystemLanguage Application::systemLanguage() {
    if (g_language) return *g_language;
    // The first variable that is set and not empty decides, even if its language turns out
    // Unknown. With LC_ALL empty, LC_MESSAGES unset and LANG "de_DE.UTF-8" the result is German.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return SystemLanguageFromLocale(v);
    return SystemLanguage::English;
}

void Application::OverrideSystemLanguage(std::optional<SystemLanguage> value) {
    g_language = value;
}

namespace {
std::function<void(const std::string&)> g_openURL;
}

void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
    g_openURL = std::move(handler);
}

void Application::OpenURL(const std::string& url) {
    bool allowed =
        url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    // Control characters and DEL refuse the whole link, so a line break cannot reach the handler
    // or split the log line. The unsigned cast matters: where char is signed, UTF-8 bytes would be
    // negative and fail the comparison.
    for (char c : url) allowed = allowed && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f;
    if (!allowed) {
        Log::Warning("OpenURL: refused a link that is not http, https or mailto");
        return;
    }
    // Calling an empty std::function throws, so without a handler the link is only logged.
    if (g_openURL)
        g_openURL(url);
    else
        Log::Info("OpenURL: " + url);
}

// Only passes a request to the engine; without one it does nothing.
void Application::Quit() {
    if (Engine* e = Engine::currentOrNull()) e->RequestQuit();
}

bool Application::isPlaying() {
    return Engine::currentOrNull() != nullptr;
}
int Application::targetFrameRate() {
    return g_targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    g_targetFrameRate = fps;
}

// The setting comes first, then the product name the kernel exposes, then "PC" when that file is
// missing or its first line is empty.
std::string SystemInfo::deviceModel() {
    std::string configured = ConfigString("device.model", "");
    if (!configured.empty()) return configured;
    std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    return product.empty() ? "PC" : product;
}

std::string SystemInfo::deviceName() {
    char host[256] = {0};
    // Passing one byte less than the zeroed buffer keeps the last byte zero, so the name stays
    // terminated even if it is truncated.
    if (gethostname(host, sizeof host - 1) != 0) return "localhost";
    return host;
}

// Takes the identifier from the cache, then from the file, and otherwise makes a new one. The
// cache remembers its folder: an identifier made with no engine running belongs to the empty path,
// and is looked up again once a data folder exists.
std::string SystemInfo::deviceUniqueIdentifier() {
    static std::string cachedFor, cached;
    std::string dir = Application::persistentDataPath();
    if (!cached.empty() && cachedFor == dir) return cached;
    std::string file = dir.empty() ? std::string() : dir + "/device-id";
    std::string id;
    if (!file.empty()) {
        auto text = SafeFile::ReadText(file, 4096);
        if (text) id = text->substr(0, text->find('\n'));
    }
    // Length is the only check on the stored text. A missing file, or a first line that is not 32
    // characters long, leads to a new identifier that replaces the file.
    if (id.size() != 32) {
        std::random_device rd;
        static const char* hex = "0123456789abcdef";
        id.clear();
        // Each digit carries 4 random bits, so 32 digits give 128 bits.
        for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
        if (!file.empty()) {
            std::string error;
            // A failed write only logs a warning. The identifier is still cached and returned, so
            // it stays the same for this run while the folder is unchanged.
            if (!SafeFile::Replace(file, id + "\n", &error))
                Log::Warning("Cannot keep the device identifier: " + error);
        }
    }
    cachedFor = dir;
    cached = id;
    return id;
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

int SystemInfo::systemMemorySize() {
#ifdef __EMSCRIPTEN__
    // In a page: the browser's rounded figure (in GB, where it tells), else 0 like an unknown device.
    return EM_ASM_INT({ return navigator.deviceMemory ? Math.round(navigator.deviceMemory * 1024) : 0; });
#else
    struct sysinfo info {};
    if (sysinfo(&info) != 0) return 0;
    // totalram counts blocks of mem_unit bytes. Widening before the multiplication avoids overflow
    // where unsigned long is 32 bits. For example, 2097152 blocks of 4096 bytes give 8192
    // megabytes.
    return static_cast<int>(static_cast<unsigned long long>(info.totalram) * info.mem_unit / (1024 * 1024));
#endif
}

// The standard library may return 0 when the count cannot be determined, so callers should not
// divide by it unchecked.
int SystemInfo::processorCount() {
    return static_cast<int>(std::thread::hardware_concurrency());
}

}  // namespace engine
