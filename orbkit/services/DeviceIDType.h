#pragma once
// DeviceIDType: which identifier a DeviceID carries. The numbers are reported to the backend (the install
// event sends the decimal number) and must not change.
//
//   DeviceIDType kind = DeviceIDType::AAID;
//   std::string sent = std::to_string(static_cast<int>(kind));   // "3"
//   std::string shown = DeviceIDTypeName(kind);                   // "AAID"
namespace OrbKit {

enum class DeviceIDType : int {
    EngineID = 0,  // the engine's own device identifier
    IDFA = 1,      // the other phone platform's identifiers: named here, produced by no code of ours
    IDFV = 2,
    AAID = 3,  // the Android advertising identifier
};

// "EngineID", "IDFA", "IDFV", "AAID"; "Unknown" for any other number.
const char* DeviceIDTypeName(DeviceIDType type);

}  // namespace OrbKit
