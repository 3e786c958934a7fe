#include "VeldrinCore/Platform/KeyValueStore.h"

#include <cmath>
#include <limits>

#include "VeldrinCore/Foundation/Overloaded.h"

namespace veldrin {

std::optional<bool> KeyValueStore::boolValue(const std::string& key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    return std::visit(Overloaded{
                          [](bool b) -> std::optional<bool> { return b; },
                          [](std::int64_t i) -> std::optional<bool> { return i != 0; },
                          [](double d) -> std::optional<bool> { return d != 0.0; },
                          [](const auto&) -> std::optional<bool> { return std::nullopt; },
                      },
                      *stored);
}

std::optional<std::int64_t> KeyValueStore::integerValue(const std::string& key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    return std::visit(
        Overloaded{
            [](bool b) -> std::optional<std::int64_t> { return b ? 1 : 0; },
            [](std::int64_t i) -> std::optional<std::int64_t> { return i; },
            [](double d) -> std::optional<std::int64_t> {
                // 2^63 itself is not representable, so the upper bound is exclusive.
                constexpr double limit = 9223372036854775808.0;
                if (!std::isfinite(d) || std::trunc(d) != d || d < -limit || d >= limit) {
                    return std::nullopt;
                }
                return static_cast<std::int64_t>(d);
            },
            [](const auto&) -> std::optional<std::int64_t> { return std::nullopt; },
        },
        *stored);
}

std::optional<double> KeyValueStore::doubleValue(const std::string& key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    return std::visit(
        Overloaded{
            [](bool b) -> std::optional<double> { return b ? 1.0 : 0.0; },
            [](std::int64_t i) -> std::optional<double> { return static_cast<double>(i); },
            [](double d) -> std::optional<double> { return d; },
            [](const auto&) -> std::optional<double> { return std::nullopt; },
        },
        *stored);
}

std::optional<std::string> KeyValueStore::stringValue(const std::string& key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&*stored)) return *text;
    return std::nullopt;
}

std::optional<Bytes> KeyValueStore::dataValue(const std::string& key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    if (auto* data = std::get_if<Bytes>(&*stored)) return *data;
    return std::nullopt;
}

std::optional<std::string> KeyValueStore::documentValue(const std::string& key) const {
    auto stored = value(key);
    if (!stored) return std::nullopt;
    if (auto* text = std::get_if<std::string>(&*stored)) return *text;
    if (auto* data = std::get_if<Bytes>(&*stored)) return std::string(data->begin(), data->end());
    return std::nullopt;
}

}  // namespace veldrin
