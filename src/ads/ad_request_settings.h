// Build settings of the ad requests: the one keyword of every request and the test devices the
// request configuration names.
#pragma once

namespace br::ad_settings {

inline constexpr const char* kRequestKeyword = "bus simulator";
inline constexpr const char* kSimulatorDevice = "SIMULATOR";
// A device identifier in the network's form: 32 upper-case hexadecimal digits.
inline constexpr const char* kTestDeviceId = "8E3D1F0B6A2C4957B1E0D9C8A7F65432";

}  // namespace br::ad_settings
