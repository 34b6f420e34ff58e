/*
 * Asks Google Play services for the advertising identifier through the Java bridge and turns the
 * answer into a DeviceID. The two halves meet in one short text, a kind digit followed by the
 * identifier. The bridge half reports a failure only by leaving the identifier out; the parsing
 * half alone replaces it with the engine's own.
 */
#include "orbkit/services/NativeUtil.h"

#include "engine/core/Log.h"
#include "engine/platform/AndroidJavaObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/JavaBridge.h"

namespace OrbKit {

namespace {
constexpr int kPlayServicesAvailable = 0;  // ConnectionResult.SUCCESS
}

DeviceID NativeUtil::FromRaw(const std::string& raw) {
    DeviceID device;
    if (!raw.empty() && raw[0] >= '0' && raw[0] <= '9') {
        device.type = static_cast<DeviceIDType>(raw[0] - '0');
        device.id = raw.substr(1);
    }
    // Catches both a text without a leading digit and a digit with nothing after it. "3" has
    // already set AAID above, so the type must go back to EngineID along with the id.
    if (device.id.empty()) {
        device.id = engine::SystemInfo::deviceUniqueIdentifier();
        device.type = DeviceIDType::EngineID;
    }
    return device;
}

std::string NativeUtil::GetDeviceIdentifierRaw() {
    if (engine::Application::platform() != engine::RuntimePlatform::Android) return {};
    try {
        engine::AndroidJavaClass player(engine::JavaBridge::kPlayerClass);
        // Both Play services calls below need the current activity as an argument.
        const auto activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
        engine::AndroidJavaClass availability(engine::JavaBridge::kGoogleApiAvailability);
        const int status = availability.CallStatic<engine::AndroidJavaObject>("getInstance")
                               .Call<int>("isGooglePlayServicesAvailable", activity);
        if (status != kPlayServicesAvailable) {
            engine::Log::Warning("Google Play Services is not available!");
            // A kind digit with no identifier behind it, which FromRaw fills in.
            return "0";
        }
        engine::AndroidJavaClass client(engine::JavaBridge::kAdvertisingIdClient);
        const auto info = client.CallStatic<engine::AndroidJavaObject>("getAdvertisingIdInfo", activity);
        // A null identifier reads as "": the engine's identifier takes its place.
        return "3" + info.Call<std::string>("getId");
    } catch (const engine::AndroidJavaException& e) {
        // A bridge that cannot answer is treated like a device without an advertising identifier.
        engine::Log::Warning(std::string("Cannot read the advertising identifier: ") + e.what());
        return {};
    }
}

DeviceID NativeUtil::GetDeviceIdentifier() {
    return FromRaw(GetDeviceIdentifierRaw());
}

}  // namespace OrbKit
