// The device identifier through the Java-bridge stand-in, and the install and device-info events built
// from the platform's facts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Config.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"
#include "orbkit/services/NativeUtil.h"
#include "tests/orbkit/services/tracker/TrackerFixture.h"

namespace tracker_test {
namespace {

using OrbKit::DeviceID;
using OrbKit::DeviceIDType;
using OrbKit::NativeUtil;

constexpr const char* kWarning = "Google Play Services is not available!";

// Each test describes a device through Deploy before it asks NativeUtil, which reads those facts
// when called. Without a usable platform identifier the answer is the engine's own identifier.
class NativeUtilTest : public test::EngineFixture {
protected:
    void Deploy(const std::string& key, const std::string& value) { engine().deployment().Set(key, value); }
    std::string EngineId() const { return engine::SystemInfo::deviceUniqueIdentifier(); }
};

TEST_F(NativeUtilTest, FallsBackToTheEngineIdentifierWithAWarningWithoutPlayServices) {
    Deploy("google_play.services_available", "false");
    // An identifier is present on purpose, to show that it is ignored while the services are
    // unavailable.
    Deploy("google_play.advertising_id", "ad-1");
    // Raw text is a kind digit followed by the identifier. "0" stands for the engine identifier
    // and carries none itself, so GetDeviceIdentifier fills it in.
    EXPECT_EQ(NativeUtil::GetDeviceIdentifierRaw(), "0");
    EXPECT_EQ(CountLogged(kWarning), 1);
    const DeviceID device = NativeUtil::GetDeviceIdentifier();
    EXPECT_EQ(device.type, DeviceIDType::EngineID);
    EXPECT_EQ(device.id, EngineId());
    EXPECT_EQ(device.id.size(), 32u);
}

TEST_F(NativeUtilTest, FallsBackToTheEngineIdentifierSilentlyWhenPlayServicesGiveNone) {
    Deploy("google_play.services_available", "true");
    Deploy("google_play.advertising_id", "");
    // The services answered, so the kind digit is 3, but nothing follows it. The empty remainder
    // triggers the fallback, and this time no warning is logged.
    EXPECT_EQ(NativeUtil::GetDeviceIdentifierRaw(), "3");
    EXPECT_EQ(NativeUtil::GetDeviceIdentifier(), (DeviceID{DeviceIDType::EngineID, EngineId()}));
    EXPECT_EQ(logs().size(), 0u);
}

TEST_F(NativeUtilTest, ReportsTheAdvertisingIdentifierOfPlayServices) {
    Deploy("google_play.services_available", "true");
    Deploy("google_play.advertising_id", "38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(NativeUtil::GetDeviceIdentifier(),
              (DeviceID{DeviceIDType::AAID, "38400000-8cf0-11bd-b23e-10b96e40000d"}));
    EXPECT_EQ(logs().size(), 0u);
}

TEST_F(NativeUtilTest, TreatsABridgeThatCannotAnswerAsNoIdentifier) {
    Deploy("google_play.advertising_id", "ad-1");
    // With its class gone, the bridge call fails with a Java exception. That must end in one log
    // line and the engine identifier, not in an exception for the caller.
    engine::JavaBridge::RemoveClass(engine::JavaBridge::kAdvertisingIdClient);
    EXPECT_EQ(NativeUtil::GetDeviceIdentifier(), (DeviceID{DeviceIDType::EngineID, EngineId()}));
    EXPECT_EQ(CountLogged("Cannot read the advertising identifier: java.lang.ClassNotFoundException"), 1)
        << (logs().empty() ? "" : logs()[0].message);
}

TEST_F(NativeUtilTest, AsksNoBridgeAwayFromAndroid) {
    Deploy("app.platform", "LinuxPlayer");
    Deploy("google_play.advertising_id", "ad-1");
    // On another platform the raw text is empty, without even a kind digit, and the configured
    // advertising identifier is not consulted.
    EXPECT_EQ(NativeUtil::GetDeviceIdentifierRaw(), "");
    EXPECT_EQ(NativeUtil::GetDeviceIdentifier(), (DeviceID{DeviceIDType::EngineID, EngineId()}));
    EXPECT_EQ(logs().size(), 0u);
}

TEST_F(NativeUtilTest, ReadsTheKindFromTheFirstDigitOfTheRawText) {
    struct Case {
        const char* raw;
        DeviceIDType type;
        std::string id;
    };
    // The first character selects the kind and the rest is the identifier, so "3abc" becomes AAID
    // with "abc". A zero, a digit with nothing after it, an empty text and an unknown first
    // character all give the engine identifier.
    for (const Case& c :
         {Case{"3abc", DeviceIDType::AAID, "abc"}, Case{"1x", DeviceIDType::IDFA, "x"},
          Case{"2y", DeviceIDType::IDFV, "y"}, Case{"0", DeviceIDType::EngineID, EngineId()},
          Case{"3", DeviceIDType::EngineID, EngineId()}, Case{"", DeviceIDType::EngineID, EngineId()},
          Case{"x12", DeviceIDType::EngineID, EngineId()}})
        EXPECT_EQ(NativeUtil::FromRaw(c.raw), (DeviceID{c.type, c.id})) << c.raw;
    EXPECT_STREQ(OrbKit::DeviceIDTypeName(DeviceIDType::AAID), "AAID");
    // A value outside the enumeration still gets a printable name, so logging it cannot fail.
    EXPECT_STREQ(OrbKit::DeviceIDTypeName(static_cast<DeviceIDType>(9)), "Unknown");
}

// The local time zone for one test, restored after it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // The old value is copied before setenv, since the pointer from getenv may become invalid
        // once the variable changes.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // The C library keeps its own copy of the zone rules; tzset makes it read TZ again, here
        // and after the restore.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all. The destructor then removes the variable, because a TZ set
    // to an empty text is not the same as an unset one.
    std::optional<std::string> old_;
};

class TrackerDeviceTest : public TrackerFixture {};

TEST_F(TrackerDeviceTest, UsesTheAdvertisingIdentifierAsUidAndLogsItOnce) {
    engine().deployment().Set("google_play.advertising_id", "ad-42");
    auto tracker = MakeTracker();
    tracker->Track("a", 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, 5'000'000));
    tracker->Track("b", 0, {});
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 2, 5'000'000));
    // Rows are in order of arrival, so index 1 is the second event. Both events have been sent by
    // now, yet each identifier line is logged only once.
    EXPECT_EQ(server_->store().List()[1].uid, "ad-42");
    EXPECT_EQ(CountLogged("Device ID is: ad-42 (AAID)"), 1);
    EXPECT_EQ(CountLogged("Engine device ID is: " + engine::SystemInfo::deviceUniqueIdentifier()), 1);
}

TEST_F(TrackerDeviceTest, RecordsTheInstallWithTheIdentifierKindAndTheTimeZoneOffset) {
    struct Case {
        const char* zone;
        const char* advertisingId;
        const char* kind;
        const char* offset;
    };
    // POSIX zone texts count hours west of Greenwich as positive, so EST5 is recorded as -05:00:00
    // and IST-5:30 as 05:30:00, without a plus sign. The kind is 3 with an advertising identifier
    // and 0 when it is empty.
    for (const Case& c : {Case{"EST5", "ad-1", "3", "-05:00:00"}, Case{"IST-5:30", "", "0", "05:30:00"},
                          Case{"UTC0", "ad-2", "3", "00:00:00"}}) {
        SCOPED_TRACE(c.zone);
        // Set before the tracker exists, so the offset it records is that of this case; the old
        // zone returns at the end of each pass.
        ScopedTimeZone zone(c.zone);
        engine().deployment().Set("device.model", "Pixel 7");
        engine().deployment().Set("google_play.advertising_id", c.advertisingId);
        auto tracker = MakeTracker();
        tracker->TrackInstall();
        // The event is read straight from the queue, before any step could send it. The reference
        // is into the tracker's queue, so it must not be used once the tracker is destroyed.
        const auto& item = *tracker->queue().back();
        EXPECT_EQ(item.action, "install");
        EXPECT_EQ(item.level, 0);
        EXPECT_EQ(item.v,
                  (OrbKit::TrackValues{"Pixel 7", engine::SystemInfo::operatingSystem(), c.kind, c.offset}));
        // The tracker's object is destroyed and one frame run, so that the tracker of one case is
        // gone before the next is made.
        engine::Object::Destroy(tracker->gameObject());
        Step(1);
    }
}

TEST_F(TrackerDeviceTest, RecordsTheDeviceInfoWithTextureFormatRuns) {
    engine().deployment().Set("device.model", "Pixel 7");
    engine().deployment().Set("device.graphics_device_name", "Adreno (TM) 730");
    engine().deployment().Set("device.graphics_device_type", "Vulkan");
    engine().deployment().Set("device.graphics_memory_size", "2048");
    engine().deployment().Set("device.max_texture_size", "16384");
    engine().deployment().Set("device.graphics_shader_level", "45");
    // Consecutive formats are packed into runs written as start and count, in hexadecimal: 1,2,3
    // becomes 1-3, 5 stays alone, 26 is 1A, and 47 to 50 becomes 2F-4, where 4 is the number of
    // formats and not the last one.
    engine().deployment().Set("device.texture_formats", "1,2,3,5,26,47,48,49,50");
    auto tracker = MakeTracker();
    tracker->TrackDeviceInfo();
    ASSERT_TRUE(StepUntilLogged("Successfully sent track", 1, 5'000'000));
    const auto rows = server_->store().List();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].event.action, "device_info");
    // The vector comparison also fixes the order of the fields. The last value joins the texture
    // size and the shader level with a bar.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"v1", "Pixel 7"},
        {"v2", engine::SystemInfo::operatingSystem()},
        {"v3", std::to_string(engine::SystemInfo::systemMemorySize())},
        {"v4", "Adreno (TM) 730"},
        {"v5", "2048"},
        {"v6", "Vulkan"},
        {"v7", "1-3|5|1A|2F-4"},
        {"v8", "16384|45"},
    };
    EXPECT_EQ(rows[0].event.values, expected);
}

}  // namespace
}  // namespace tracker_test
