#pragma once

#include <nlohmann/json_fwd.hpp>

namespace veldrin {

using Json = nlohmann::json;

// How one C++ type is written to and read from JSON. Specialise for records; the common
// types, optionals, vectors and tabled enumerations are provided in Json.h, which a file that
// writes or reads JSON includes. Headers that only name a coding include this file.
template <typename T, typename = void>
struct JsonCoding;

}  // namespace veldrin
