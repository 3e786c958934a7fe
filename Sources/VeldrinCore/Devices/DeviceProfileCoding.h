#pragma once

#include <string>
#include <string_view>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Foundation/Json.h"

// The JSON form of device descriptions. Decoding is strict: a required key that is missing or
// null, a value of the wrong JSON type, a fraction where an integer belongs or an enumeration
// text that is not listed fails the whole description with a `DecodingError` naming the key
// path; keys the format does not know are ignored. Encoding writes required keys always and
// optional keys only when present.
namespace veldrin {

namespace deviceprofile {

// Reads one description from the bytes of a JSON document (RFC 8259: comments and trailing
// commas are refused). Throws `DecodingError`.
DeviceProfile decode(std::string_view document);

// The description as pretty-printed JSON with sorted keys, as descriptions are written to
// files. Throws `Json::exception` when a text is not valid UTF-8.
std::string encodedFile(const DeviceProfile& profile);

}  // namespace deviceprofile

#define VELDRIN_DEVICE_PROFILE_CODING(Type)                            \
    template <>                                                        \
    struct JsonCoding<Type> {                                          \
        static Json encode(const Type& value);                         \
        static Type decode(const Json& json, const std::string& path); \
    }

VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::ControlGroup);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Bank);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Push);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Light);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Pairs);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::PlaceGrid);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Face);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Numbers);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Points);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::ControlType);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Encoding);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::Feedback);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::LightColors);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::PairBy);
VELDRIN_DEVICE_PROFILE_CODING(DeviceProfile::PadShape);

#undef VELDRIN_DEVICE_PROFILE_CODING

}  // namespace veldrin
