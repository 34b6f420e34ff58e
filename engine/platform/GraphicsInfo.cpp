/*
 * Describes a graphics device from deployment settings, with built-in defaults when there is no
 * engine, and decides which texture formats it samples. The kFormats table settles which codes are
 * current: the names, the full code list and the check in SupportsTextureFormat all draw on it.
 * The lists per interface refer to formats by bare number, so a new format needs an entry in the
 * header's enumeration, in kFormats and in each list whose interface samples it.
 */
#include "engine/platform/GraphicsInfo.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <initializer_list>
#include <sstream>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

struct FormatName {
    int code;
    const char* name;
};
constexpr FormatName kFormats[] = {
    {1, "Alpha8"},
    {2, "ARGB4444"},
    {3, "RGB24"},
    {4, "RGBA32"},
    {5, "ARGB32"},
    {7, "RGB565"},
    {9, "R16"},
    {10, "DXT1"},
    {12, "DXT5"},
    {13, "RGBA4444"},
    {14, "BGRA32"},
    {15, "RHalf"},
    {16, "RGHalf"},
    {17, "RGBAHalf"},
    {18, "RFloat"},
    {19, "RGFloat"},
    {20, "RGBAFloat"},
    {21, "YUY2"},
    {22, "RGB9e5Float"},
    {24, "BC6H"},
    {25, "BC7"},
    {26, "BC4"},
    {27, "BC5"},
    {28, "DXT1Crunched"},
    {29, "DXT5Crunched"},
    {30, "PVRTC_RGB2"},
    {31, "PVRTC_RGBA2"},
    {32, "PVRTC_RGB4"},
    {33, "PVRTC_RGBA4"},
    {34, "ETC_RGB4"},
    {41, "EAC_R"},
    {42, "EAC_R_SIGNED"},
    {43, "EAC_RG"},
    {44, "EAC_RG_SIGNED"},
    {45, "ETC2_RGB"},
    {46, "ETC2_RGBA1"},
    {47, "ETC2_RGBA8"},
    {48, "ASTC_4x4"},
    {49, "ASTC_5x5"},
    {50, "ASTC_6x6"},
    {51, "ASTC_8x8"},
    {52, "ASTC_10x10"},
    {53, "ASTC_12x12"},
    {62, "RG16"},
    {63, "R8"},
    {64, "ETC_RGB4Crunched"},
    {65, "ETC2_RGBA8Crunched"},
    {66, "ASTC_HDR_4x4"},
    {67, "ASTC_HDR_5x5"},
    {68, "ASTC_HDR_6x6"},
    {69, "ASTC_HDR_8x8"},
    {70, "ASTC_HDR_10x10"},
    {71, "ASTC_HDR_12x12"},
    {72, "RG32"},
    {73, "RGB48"},
    {74, "RGBA64"},
};

constexpr int kRetiredAlias = -127;
constexpr int kFirstRetired = 54, kLastRetired = 61;

// Built once on the first call and kept for the life of the program, so the span from
// TextureFormatCodes stays valid. The size is one alias, the 56 entries of kFormats and eight
// retired codes, 65 in all, and must equal the number of values stored below.
const std::array<int, 1 + std::size(kFormats) + (kLastRetired - kFirstRetired + 1)>& AllCodes() {
    static const auto codes = [] {
        std::array<int, 1 + std::size(kFormats) + (kLastRetired - kFirstRetired + 1)> a{};
        size_t n = 0;
        a[n++] = kRetiredAlias;
        for (const auto& f : kFormats) a[n++] = f.code;
        for (int c = kFirstRetired; c <= kLastRetired; ++c) a[n++] = c;
        // The retired codes 54 to 61 were appended after 74, so only sorting gives the ascending
        // order the header promises.
        std::sort(a.begin(), a.end());
        return a;
    }();
    return codes;
}

// Uncompressed formats every interface samples, then the compressed families by interface.
constexpr int kUncompressed[] = {1, 2, 3, 4, 5, 7, 9, 13, 14, 15, 16, 17, 18, 19, 20, 22, 62, 63, 72, 73, 74};
// The HDR ASTC codes 66 to 71 are in none of these lists, so only the device.texture_formats
// setting can enable them.
constexpr int kMobileCompressed[] = {34, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 64, 65};
constexpr int kDesktopCompressed[] = {10, 12, 21, 24, 25, 26, 27, 28, 29};
// Used alone, not added to kUncompressed, so it has to name its uncompressed formats itself.
constexpr int kGles2[] = {1, 2, 3, 4, 5, 7, 13, 14, 34, 63, 64};

// Serves a list written at the call, such as the PVRTC codes for Metal; the template below takes
// the named arrays.
bool In(std::initializer_list<int> list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}
template <size_t N>
bool In(const int (&list)[N], int code) {
    return std::find(std::begin(list), std::end(list), code) != std::end(list);
}

std::string Setting(const char* key, const char* def) {
    Engine* e = Engine::currentOrNull();
    return e ? e->deployment().String(key, def) : std::string(def);
}
int IntSetting(const char* key, int def) {
    Engine* e = Engine::currentOrNull();
    return e ? e->deployment().Int(key, def) : def;
}

}  // namespace

std::span<const int> TextureFormatCodes() {
    return AllCodes();
}

const char* TextureFormatName(int code) {
    for (const auto& f : kFormats)
        if (f.code == code) return f.name;
    return "";
}

// graphicsDeviceType compares the setting with these strings, so changing one changes what a
// deployment must contain.
const char* GraphicsDeviceTypeName(GraphicsDeviceType type) {
    switch (type) {
        case GraphicsDeviceType::Direct3D11:
            return "Direct3D11";
        case GraphicsDeviceType::Null:
            return "Null";
        case GraphicsDeviceType::OpenGLES2:
            return "OpenGLES2";
        case GraphicsDeviceType::OpenGLES3:
            return "OpenGLES3";
        case GraphicsDeviceType::Metal:
            return "Metal";
        case GraphicsDeviceType::OpenGLCore:
            return "OpenGLCore";
        case GraphicsDeviceType::Direct3D12:
            return "Direct3D12";
        case GraphicsDeviceType::Vulkan:
            return "Vulkan";
    }
    return "Null";
}

std::string GraphicsInfo::graphicsDeviceName() {
    return Setting("device.graphics_device_name", "Crossroads Software Renderer");
}
int GraphicsInfo::graphicsMemorySize() {
    return IntSetting("device.graphics_memory_size", 1024);
}
int GraphicsInfo::maxTextureSize() {
    return IntSetting("device.max_texture_size", 8192);
}
int GraphicsInfo::graphicsShaderLevel() {
    return IntSetting("device.graphics_shader_level", 35);
}

// An unrecognised name becomes Null, for which SupportsTextureFormat answers false unless a format
// list is configured.
GraphicsDeviceType GraphicsInfo::graphicsDeviceType() {
    std::string name = Setting("device.graphics_device_type", "OpenGLES3");
    for (auto t : {GraphicsDeviceType::Direct3D11, GraphicsDeviceType::Null, GraphicsDeviceType::OpenGLES2,
                   GraphicsDeviceType::OpenGLES3, GraphicsDeviceType::Metal, GraphicsDeviceType::OpenGLCore,
                   GraphicsDeviceType::Direct3D12, GraphicsDeviceType::Vulkan})
        if (name == GraphicsDeviceTypeName(t)) return t;
    return GraphicsDeviceType::Null;
}

bool GraphicsInfo::SupportsTextureFormat(int code) {
    // Checked before any setting is read, so a retired code such as 54 throws even if the
    // deployment lists it.
    if (!*TextureFormatName(code)) throw TextureFormatError("not a texture format: " + std::to_string(code));
    std::string list = Setting("device.texture_formats", "");
    if (!list.empty()) {
        std::stringstream in(list);
        std::string item;
        // A configured list replaces the interface's own formats entirely. With "4, 47" the pieces
        // are "4" and " 47", and atoi skips the space, so both codes match. A piece that is not a
        // number gives 0, which matches nothing because 0 was rejected above.
        while (std::getline(in, item, ','))
            if (std::atoi(item.c_str()) == code) return true;
        return false;
    }
    switch (graphicsDeviceType()) {
        case GraphicsDeviceType::Null:
            return false;
        case GraphicsDeviceType::OpenGLES2:
            return In(kGles2, code);
        case GraphicsDeviceType::OpenGLES3:
        case GraphicsDeviceType::Vulkan:
            return In(kUncompressed, code) || In(kMobileCompressed, code);
        case GraphicsDeviceType::Metal:
            return In(kUncompressed, code) || In(kMobileCompressed, code) || In({30, 31, 32, 33}, code);
        // Direct3D 11, Direct3D 12 and desktop OpenGL arrive here.
        default:
            return In(kUncompressed, code) || In(kDesktopCompressed, code);
    }
}

}  // namespace engine
