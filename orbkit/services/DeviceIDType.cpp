/*
 * Turns an identifier kind into fixed text for log lines.
 */
#include "orbkit/services/DeviceIDType.h"

namespace OrbKit {

const char* DeviceIDTypeName(DeviceIDType type) {
    switch (type) {
        case DeviceIDType::EngineID:
            return "EngineID";
        case DeviceIDType::IDFA:
            return "IDFA";
        case DeviceIDType::IDFV:
            return "IDFV";
        case DeviceIDType::AAID:
            return "AAID";
    }
    // A cast can produce such a value: FromRaw reads "7abc" as kind 7.
    return "Unknown";
}

}  // namespace OrbKit
