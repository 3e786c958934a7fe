#pragma once

#include <optional>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

// How the defaults files hold one stored value: Booleans, numbers and texts as plain JSON
// values; data and non-finite doubles (which JSON cannot hold) as tagged objects,
// {"data": "<Base64>"} and {"double": "nan" | "inf" | "-inf"}.
namespace StoreValueCoding {

Json encode(const StoreValue& value);
// None for JSON that holds no stored value.
std::optional<StoreValue> decode(const Json& json);

}  // namespace StoreValueCoding

}  // namespace veldrin
