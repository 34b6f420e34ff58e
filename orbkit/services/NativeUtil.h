#pragma once
// NativeUtil: finds the identifier the event tracker reports this device under: the advertising identifier
// of Google Play services when they are available (through the Android Java bridge), else the engine's own
// device identifier.
//
//   DeviceID device = NativeUtil::GetDeviceIdentifier();
//   // (AAID, "38400000-8cf0-11bd-b23e-10b96e40000d") or (EngineID, SystemInfo::deviceUniqueIdentifier())
//
// A failing bridge call (a missing class or method, a Java exception) counts as "no identifier": the
// engine's identifier is used, with one warning line. On platforms other than Android there is no bridge
// to ask, and the engine's identifier is used without a warning.
#include <string>

#include "orbkit/services/DeviceID.h"

namespace OrbKit {

class NativeUtil {
public:
    static DeviceID GetDeviceIdentifier();
    // One decimal digit for the kind, then the identifier (possibly empty): "3<advertising id>", or "0" when
    // Google Play services are not available. "" when the bridge cannot answer.
    static std::string GetDeviceIdentifierRaw();
    // The DeviceID of a raw text; an empty identifier (or a text without a leading digit) gives the
    // engine's own device identifier.
    static DeviceID FromRaw(const std::string& raw);
};

}  // namespace OrbKit
