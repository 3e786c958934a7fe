#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "VeldrinCore/Foundation/EnumTable.h"
#include "VeldrinCore/Foundation/JsonFwd.h"

namespace veldrin {

// A failed strict decoding: what went wrong, where (a dotted key path such as
// "mappings.3.wheelItems.0"), and a sentence for the user.
class DecodingError : public std::runtime_error {
  public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, std::string path, std::string description);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const std::string& description() const { return description_; }

  private:
    Kind kind_;
    std::string path_;
    std::string description_;
};

// The text the enumeration-with-payload decoder fails with.
inline constexpr std::string_view kInvalidCaseKeyCount =
    "Invalid number of keys found, expected one.";

// How deep arrays and objects may nest in a document read from outside. Stored documents
// nest a dozen levels at most; writing or destroying much deeper ones recurses once per level.
inline constexpr std::size_t kMaxJsonDepth = 128;

// A document read from outside (a file, the defaults, a peer): its JSON value, or a discarded
// value (`is_discarded()`) when the text is not JSON or nests deeper than kMaxJsonDepth.
Json parseJson(std::string_view text);

std::string joinJsonPath(std::string_view path, std::string_view key);
std::string joinJsonPath(std::string_view path, std::size_t index);

// `JsonCoding<T>` (declared in JsonFwd.h) says how one C++ type is written to and read from
// JSON. Specialise it for records; the common types, optionals, vectors and tabled
// enumerations are provided here.

template <typename T>
Json toJson(const T& value) {
    return JsonCoding<T>::encode(value);
}

// Strict: throws DecodingError naming `path`.
template <typename T>
T fromJson(const Json& json, const std::string& path = "") {
    return JsonCoding<T>::decode(json, path);
}

// Lenient: any failure gives no value.
template <typename T>
std::optional<T> tryFromJson(const Json& json) {
    try {
        return JsonCoding<T>::decode(json, "");
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

[[noreturn]] void throwTypeMismatch(const std::string& path, std::string_view expected,
                                    const Json& found);

template <>
struct JsonCoding<bool> {
    static Json encode(bool value) { return value; }
    static bool decode(const Json& json, const std::string& path) {
        if (!json.is_boolean()) throwTypeMismatch(path, "Bool", json);
        return json.get<bool>();
    }
};

// Integers must be whole numbers that fit the type.
template <typename T>
struct JsonCoding<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Json encode(T value) { return value; }
    static T decode(const Json& json, const std::string& path) {
        if (json.is_number_integer()) {
            if (json.is_number_unsigned()) {
                const auto value = json.get<std::uint64_t>();
                if (value <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                    return static_cast<T>(value);
                }
            } else {
                const auto value = json.get<std::int64_t>();
                if (std::in_range<T>(value)) return static_cast<T>(value);
            }
        } else if (json.is_number_float()) {
            // Compared with the powers of two around the range, which doubles hold exactly:
            // double(max) of a 64-bit type rounds up to 2^63 or 2^64, one past the range.
            const double value = json.get<double>();
            const double limit = std::ldexp(1.0, std::numeric_limits<T>::digits);
            const double lowest = std::is_signed_v<T> ? -limit : 0.0;
            if (std::isfinite(value) && std::trunc(value) == value && value >= lowest &&
                value < limit) {
                return static_cast<T>(value);
            }
        } else {
            throwTypeMismatch(path, "Int", json);
        }
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Number " + json.dump() + " does not fit.");
    }
};

template <>
struct JsonCoding<double> {
    static Json encode(double value) { return value; }
    static double decode(const Json& json, const std::string& path) {
        if (!json.is_number()) throwTypeMismatch(path, "Double", json);
        return json.get<double>();
    }
};

template <>
struct JsonCoding<std::string> {
    static Json encode(const std::string& value) { return value; }
    static std::string decode(const Json& json, const std::string& path) {
        if (!json.is_string()) throwTypeMismatch(path, "String", json);
        return json.get<std::string>();
    }
};

// Enumerations without payload are their raw-value strings.
template <typename E>
struct JsonCoding<E, std::enable_if_t<TabledEnum<E>>> {
    static Json encode(E value) { return std::string(rawValue(value)); }
    static E decode(const Json& json, const std::string& path) {
        if (!json.is_string()) throwTypeMismatch(path, "String", json);
        const auto& text = json.get_ref<const std::string&>();
        if (auto value = fromRawValue<E>(text)) return *value;
        throw DecodingError(DecodingError::Kind::dataCorrupted, path,
                            "Cannot initialize from invalid String value " + text);
    }
};

// An optional is its value, or null (which decodes as no value).
template <typename T>
struct JsonCoding<std::optional<T>> {
    static Json encode(const std::optional<T>& value) {
        return value ? JsonCoding<T>::encode(*value) : Json(nullptr);
    }
    static std::optional<T> decode(const Json& json, const std::string& path) {
        if (json.is_null()) return std::nullopt;
        return JsonCoding<T>::decode(json, path);
    }
};

template <typename T>
struct JsonCoding<std::vector<T>> {
    static Json encode(const std::vector<T>& values) {
        Json array = Json::array();
        for (const auto& value : values) array.push_back(JsonCoding<T>::encode(value));
        return array;
    }
    static std::vector<T> decode(const Json& json, const std::string& path) {
        if (!json.is_array()) throwTypeMismatch(path, "Array", json);
        std::vector<T> values;
        values.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            values.push_back(JsonCoding<T>::decode(json[i], joinJsonPath(path, i)));
        }
        return values;
    }
};

// Reads the members of one JSON object, strictly or leniently, keeping the key path for
// error texts.
class JsonObjectReader {
  public:
    // Throws a type mismatch unless `json` is an object.
    JsonObjectReader(const Json& json, std::string path = "");

    const Json& json() const { return json_; }
    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view key) const { return joinJsonPath(path_, key); }
    bool has(std::string_view key) const;
    const Json* find(std::string_view key) const;

    // Strict: a missing key fails with keyNotFound, null with valueNotFound.
    template <typename T>
    T required(std::string_view key) const {
        const Json* member = find(key);
        if (!member) {
            throw DecodingError(DecodingError::Kind::keyNotFound, pathOf(key),
                                "No value associated with key \"" + std::string(key) + "\".");
        }
        if (member->is_null()) {
            throw DecodingError(DecodingError::Kind::valueNotFound, pathOf(key),
                                "Expected a value but found null instead.");
        }
        return JsonCoding<T>::decode(*member, pathOf(key));
    }

    // Strict for a present value; missing or null gives no value.
    template <typename T>
    std::optional<T> optional(std::string_view key) const {
        const Json* member = find(key);
        if (!member || member->is_null()) return std::nullopt;
        return JsonCoding<T>::decode(*member, pathOf(key));
    }

    // Lenient: a missing, null or unreadable value gives `fallback`.
    template <typename T>
    T lenient(std::string_view key, T fallback) const {
        const Json* member = find(key);
        if (!member || member->is_null()) return fallback;
        try {
            return JsonCoding<T>::decode(*member, pathOf(key));
        } catch (const DecodingError&) {
            return fallback;
        }
    }

    // Lenient optional: a missing or null value is no value; an unreadable one is `fallback`.
    template <typename T>
    std::optional<T> lenientOptional(std::string_view key, std::optional<T> fallback) const {
        const Json* member = find(key);
        if (!member) return fallback;
        if (member->is_null()) return std::nullopt;
        try {
            return JsonCoding<T>::decode(*member, pathOf(key));
        } catch (const DecodingError&) {
            return fallback;
        }
    }

  private:
    const Json& json_;
    std::string path_;
};

// Writes an object's members; absent optionals are left out, never written as null.
class JsonObjectWriter {
  public:
    template <typename T>
    JsonObjectWriter& set(std::string_view key, const T& value) {
        json_[std::string(key)] = JsonCoding<T>::encode(value);
        return *this;
    }
    template <typename T>
    JsonObjectWriter& set(std::string_view key, const std::optional<T>& value) {
        if (value) json_[std::string(key)] = JsonCoding<T>::encode(*value);
        return *this;
    }
    JsonObjectWriter& setJson(std::string_view key, Json value) {
        json_[std::string(key)] = std::move(value);
        return *this;
    }
    Json take() { return std::move(json_); }

  private:
    Json json_ = Json::object();
};

// Enumerations with payloads: {"caseName": {"_0": payload}}, or {"caseName": {}} for a case
// without payload.
Json encodeCase(std::string_view caseName);
Json encodeCase(std::string_view caseName, Json payload);

struct DecodedCase {
    std::string name;
    Json body;         // the case's object (holding "_0" when the case has a payload)
    std::string path;  // key path of the body

    // The payload under "_0"; throws keyNotFound when it is missing.
    const Json& payload() const;
    std::string payloadPath() const { return joinJsonPath(path, "_0"); }
};

// Finds the one key of `json` that names a case in `caseNames` (other keys are ignored).
// Throws a type mismatch with kInvalidCaseKeyCount unless exactly one is present, and a
// type mismatch when the value is not an object or the case's body is not an object.
DecodedCase decodeCase(const Json& json, const std::vector<std::string_view>& caseNames,
                       const std::string& path = "");

}  // namespace veldrin
