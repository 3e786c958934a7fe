#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/JsonFwd.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

// A named, saved set of one controller's mappings, covering all four banks or only some.
// It carries whole layers either way; the entries of banks it does not cover are neither
// written into a configuration nor refreshed from one.
struct DeviceSetup {
    Uuid id;  // the creator draws a new random id (Uuid::random)
    std::string name;
    std::optional<std::set<std::int64_t>> banks;  // absent: all four banks
    std::vector<EncoderMapping> mappings;         // entry s belongs to slot s
    std::vector<EncoderMapping> shiftMappings;    // entry s belongs to slot s (id s + 256)
    std::vector<std::string> bankNames;
    std::optional<std::string> whileRunning;  // the app during whose run this setup is active

    // The 64 slots of bank `bank`, in control order: bank 1 gives 16–31, 80–95, 144–159 and
    // 208–223.
    static std::vector<std::int64_t> slots(int bank);

    // True when `banks` is absent or contains `bank`.
    bool covers(std::int64_t bank) const;

    // A copy whose covered banks hold `config`'s mappings (both layers, as stored) and names.
    DeviceSetup capturing(const AppConfig& config) const;

    // A copy of `config` into which the covered banks have been written; everything else of
    // `config` stays.
    AppConfig applied(const AppConfig& config) const;

    // All seven fields; texts compare as Unicode text.
    friend bool operator==(const DeviceSetup& a, const DeviceSetup& b);
};

// Strict: "id", "name", "mappings", "shiftMappings" and "bankNames" are required and every
// mapping element must decode; "banks" and "whileRunning" may be missing or null. The lists
// are taken as stored.
template <>
struct JsonCoding<DeviceSetup> {
    static Json encode(const DeviceSetup& setup);
    static DeviceSetup decode(const Json& json, const std::string& path);
};

}  // namespace veldrin
