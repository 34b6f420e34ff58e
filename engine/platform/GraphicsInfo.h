#pragma once
// Facts about the graphics device, as SystemInfo reports them on a phone. This build renders in software,
// so the device it describes is the deployment's ([device] in assets/config/default.toml): its name, its
// memory, its interface type, the largest texture and the shader level, and from the type the texture
// formats it samples.
//
//   std::string gpu = GraphicsInfo::graphicsDeviceName();
//   if (GraphicsInfo::SupportsTextureFormat(TextureFormat::ETC2_RGBA8)) ...
//   for (int code : TextureFormatCodes()) { try { GraphicsInfo::SupportsTextureFormat(code); } catch (...) {}
//   }
//
// Texture formats and device types use the phone engine's own numbering, so codes written by one side read
// the same on the other.
#include <span>
#include <stdexcept>
#include <string>

namespace engine {

enum class TextureFormat : int {
    Alpha8 = 1,
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
    RGB565 = 7,
    R16 = 9,
    DXT1 = 10,
    DXT5 = 12,
    RGBA4444 = 13,
    BGRA32 = 14,
    RHalf = 15,
    RGHalf = 16,
    RGBAHalf = 17,
    RFloat = 18,
    RGFloat = 19,
    RGBAFloat = 20,
    YUY2 = 21,
    RGB9e5Float = 22,
    BC6H = 24,
    BC7 = 25,
    BC4 = 26,
    BC5 = 27,
    DXT1Crunched = 28,
    DXT5Crunched = 29,
    PVRTC_RGB2 = 30,
    PVRTC_RGBA2 = 31,
    PVRTC_RGB4 = 32,
    PVRTC_RGBA4 = 33,
    ETC_RGB4 = 34,
    EAC_R = 41,
    EAC_R_SIGNED = 42,
    EAC_RG = 43,
    EAC_RG_SIGNED = 44,
    ETC2_RGB = 45,
    ETC2_RGBA1 = 46,
    ETC2_RGBA8 = 47,
    ASTC_4x4 = 48,
    ASTC_5x5 = 49,
    ASTC_6x6 = 50,
    ASTC_8x8 = 51,
    ASTC_10x10 = 52,
    ASTC_12x12 = 53,
    RG16 = 62,
    R8 = 63,
    ETC_RGB4Crunched = 64,
    ETC2_RGBA8Crunched = 65,
    ASTC_HDR_4x4 = 66,
    ASTC_HDR_5x5 = 67,
    ASTC_HDR_6x6 = 68,
    ASTC_HDR_8x8 = 69,
    ASTC_HDR_10x10 = 70,
    ASTC_HDR_12x12 = 71,
    RG32 = 72,
    RGB48 = 73,
    RGBA64 = 74,
};

// Every code the format enumeration defines, ascending, once each: the current formats and the retired
// ones that old data may still carry (-127, the former ATC/PVRTC aliases; 54 to 61, the former
// ASTC_RGBA and 3DS formats). Asking about a retired code throws.
std::span<const int> TextureFormatCodes();
const char* TextureFormatName(int code);  // "" for a code that is not a current format

enum class GraphicsDeviceType : int {
    Direct3D11 = 2,
    Null = 4,
    OpenGLES2 = 8,
    OpenGLES3 = 11,
    Metal = 16,
    OpenGLCore = 17,
    Direct3D12 = 18,
    Vulkan = 21,
};
const char* GraphicsDeviceTypeName(GraphicsDeviceType type);

// Thrown by SupportsTextureFormat for a code that is not a current texture format.
class TextureFormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class GraphicsInfo {
public:
    static std::string graphicsDeviceName();         // "device.graphics_device_name"
    static int graphicsMemorySize();                 // megabytes, "device.graphics_memory_size"
    static GraphicsDeviceType graphicsDeviceType();  // "device.graphics_device_type", e.g. "OpenGLES3"
    static int maxTextureSize();                     // "device.max_texture_size"
    static int graphicsShaderLevel();                // "device.graphics_shader_level", e.g. 35 for ES 3.0

    // Whether the device samples textures of that format: the formats of its interface type, or the list
    // "device.texture_formats" (comma-separated codes) when set. Throws TextureFormatError for a code that
    // is not a current format.
    static bool SupportsTextureFormat(int code);
    static bool SupportsTextureFormat(TextureFormat format) {
        return SupportsTextureFormat(static_cast<int>(format));
    }
};

}  // namespace engine
