#pragma once
// DeviceID: the identifier under which the event tracker reports this device, and what kind it is.
//
//   DeviceID device = NativeUtil::GetDeviceIdentifier();
//   if (device.type == DeviceIDType::AAID) ...        // the advertising identifier of Google Play services
//   message->Set("uid", device.id);
#include <string>

#include "orbkit/services/DeviceIDType.h"

namespace OrbKit {

struct DeviceID {
    DeviceIDType type = DeviceIDType::EngineID;
    std::string id;

    bool operator==(const DeviceID&) const = default;
};

}  // namespace OrbKit
