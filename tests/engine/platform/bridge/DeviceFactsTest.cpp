// Graphics facts from the deployment settings, and the machine's own host facts: addresses from the real
// interfaces, time zone offsets from TZ (POSIX rules, so no zone database is needed).
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/platform/GraphicsInfo.h"
#include "engine/platform/HostInfo.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class DeviceFactsTest : public test::EngineFixture {
protected:
    // A reference to the running engine's own settings. GraphicsInfo reads them at each call, so a
    // Set in a test shows in the next query without a restart.
    Config& settings() { return engine().deployment(); }
};

TEST_F(DeviceFactsTest, GraphicsFactsComeFromTheDeployment) {
    EXPECT_EQ(GraphicsInfo::graphicsDeviceName(), "Crossroads Software Renderer");
    EXPECT_EQ(GraphicsInfo::graphicsDeviceType(), GraphicsDeviceType::OpenGLES3);
    EXPECT_STREQ(GraphicsDeviceTypeName(GraphicsInfo::graphicsDeviceType()), "OpenGLES3");
    EXPECT_EQ(GraphicsInfo::graphicsMemorySize(), 1024);
    EXPECT_EQ(GraphicsInfo::maxTextureSize(), 8192);
    EXPECT_EQ(GraphicsInfo::graphicsShaderLevel(), 35);
    settings().Set("device.graphics_device_type", "Vulkan");
    settings().Set("device.graphics_memory_size", "3072");
    EXPECT_EQ(GraphicsInfo::graphicsDeviceType(), GraphicsDeviceType::Vulkan);
    // The number is checked as well as the name: the comparison above would still hold if the
    // enumerators were renumbered.
    EXPECT_EQ(static_cast<int>(GraphicsInfo::graphicsDeviceType()), 21);
    EXPECT_EQ(GraphicsInfo::graphicsMemorySize(), 3072);
    // An unknown type name gives Null, neither an exception nor the type that was set before.
    settings().Set("device.graphics_device_type", "Glide");
    EXPECT_EQ(GraphicsInfo::graphicsDeviceType(), GraphicsDeviceType::Null);
}

TEST_F(DeviceFactsTest, TextureFormatsFollowTheDeviceType) {
    struct Case {
        const char* type;
        TextureFormat format;
        bool supported;
    };
    // Rows for one format under two types, such as DXT5 under OpenGLES3 and OpenGLCore, show that
    // the type decides. Null doesn't even support RGBA32.
    const Case cases[] = {
        {"OpenGLES3", TextureFormat::ETC2_RGBA8, true},  {"OpenGLES3", TextureFormat::ASTC_6x6, true},
        {"OpenGLES3", TextureFormat::RGBA32, true},      {"OpenGLES3", TextureFormat::DXT5, false},
        {"OpenGLES3", TextureFormat::PVRTC_RGB4, false}, {"OpenGLES2", TextureFormat::ETC_RGB4, true},
        {"OpenGLES2", TextureFormat::ETC2_RGB, false},   {"OpenGLES2", TextureFormat::RGBAFloat, false},
        {"OpenGLCore", TextureFormat::DXT5, true},       {"OpenGLCore", TextureFormat::ETC2_RGB, false},
        {"Metal", TextureFormat::PVRTC_RGBA4, true},     {"Null", TextureFormat::RGBA32, false},
    };
    for (const Case& c : cases) {
        settings().Set("device.graphics_device_type", c.type);
        EXPECT_EQ(GraphicsInfo::SupportsTextureFormat(c.format), c.supported)
            << c.type << " " << TextureFormatName(static_cast<int>(c.format));
    }
    // An explicit list takes the place of the choice by device type, which is still Null from the
    // last row. Blanks around the numbers are ignored, and a format that is not listed is refused.
    settings().Set("device.texture_formats", "4, 47,63");
    EXPECT_TRUE(GraphicsInfo::SupportsTextureFormat(47));
    EXPECT_FALSE(GraphicsInfo::SupportsTextureFormat(TextureFormat::ETC2_RGB));
}

TEST_F(DeviceFactsTest, EveryFormatCodeAscendingAndRetiredOnesThrow) {
    auto codes = TextureFormatCodes();
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end()));
    // adjacent_find sees only equal neighbours, so it proves that there are no duplicates only
    // because the codes are sorted.
    EXPECT_EQ(std::adjacent_find(codes.begin(), codes.end()), codes.end());
    EXPECT_EQ(codes.front(), -127);
    EXPECT_EQ(codes.back(), 74);
    int retired = 0;
    for (int code : codes) {
        try {
            // The answer itself doesn't matter here, only whether the call throws. A code that
            // gets past it must also have a name.
            GraphicsInfo::SupportsTextureFormat(code);
            EXPECT_STRNE(TextureFormatName(code), "") << code;
        } catch (const TextureFormatError&) {
            ++retired;
            EXPECT_TRUE(code == -127 || (code >= 54 && code <= 61)) << code;
        }
    }
    // Nine is -127 plus the eight codes 54 to 61. The check in the handler only limits which codes
    // may throw; the count makes sure that all of them do.
    EXPECT_EQ(retired, 9);
    EXPECT_THROW(GraphicsInfo::SupportsTextureFormat(6), TextureFormatError);  // never a format
}

TEST(HostInfo, AddressesComeFromTheInterfacesLoopbackLast) {
    auto ips = HostInfo::IPv4Addresses();
    auto lo = std::find(ips.begin(), ips.end(), "127.0.0.1");
    // Fatal, because the loop below starts at this entry. From there to the end each address must
    // begin with "127.", so none of another network can follow the loopback.
    ASSERT_NE(lo, ips.end());
    for (auto it = lo; it != ips.end(); ++it) EXPECT_EQ(it->rfind("127.", 0), 0u) << *it;
    EXPECT_FALSE(HostInfo::hostName().empty());
}

TEST(HostInfo, TimeZoneOffsetFollowsTheZoneAndItsDaylightRules) {
    const char* old = std::getenv("TZ");
    // Copied because the setenv calls below may invalidate the pointer from getenv. Afterwards old
    // only tells whether TZ was set at all.
    std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        std::time_t when;
        long offset;
    };
    const std::time_t january = 1704067200;  // 2024-01-01 00:00 UTC
    const std::time_t july = 1719792000;     // 2024-07-01 00:00 UTC
    // In a POSIX TZ string the number counts hours west of Greenwich, so "-5:30" means 19800
    // seconds ahead of UTC. The M rules run daylight time from the second Sunday of March to the
    // first of November, so the same zone gives -18000 in January and -14400 in July.
    const Case cases[] = {
        {"UTC0", january, 0},
        {"<+0530>-5:30", january, 5 * 3600 + 1800},
        {"EST5EDT,M3.2.0,M11.1.0", january, -5 * 3600},
        {"EST5EDT,M3.2.0,M11.1.0", july, -4 * 3600},
        {"<+0845>-8:45", july, 8 * 3600 + 45 * 60},
    };
    for (const Case& c : cases) {
        setenv("TZ", c.tz, 1);
        EXPECT_EQ(HostInfo::TimeZoneOffsetSecondsAt(c.when), c.offset) << c.tz;
    }
    // The next call uses the present moment, so this zone has no daylight rule and the result is
    // the same on any day.
    setenv("TZ", "<-03>3", 1);
    EXPECT_EQ(HostInfo::timeZoneOffsetSeconds(), -3 * 3600);
    // An unset TZ and an empty one are not the same, so the variable is removed if it was absent
    // before. The tzset below makes the C library take up the restored zone.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
