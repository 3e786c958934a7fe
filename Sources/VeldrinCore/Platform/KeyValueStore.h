#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

using Bytes = std::vector<std::uint8_t>;

// One stored value: Boolean, integer, double, text or data.
using StoreValue = std::variant<bool, std::int64_t, double, std::string, Bytes>;

// The user defaults: typed values under text keys.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual std::optional<StoreValue> value(const std::string& key) const = 0;
    virtual void set(const std::string& key, StoreValue value) = 0;
    virtual void remove(const std::string& key) = 0;
    virtual std::vector<std::string> keys() const = 0;

    // Another store of the same kind under `name` (another program's defaults, read for
    // migrations). A suite that was never written opens empty.
    virtual std::shared_ptr<KeyValueStore> suite(const std::string& name) = 0;

    // Emitted with the key after every set or remove.
    Signal<const std::string&> changed;

    bool contains(const std::string& key) const { return value(key).has_value(); }

    // Typed reads. A number reads as either number type (a fraction or a non-finite double
    // gives no integer); a Boolean reads as 0 or 1; text reads only as text and data only
    // as data. A missing key or another type gives no value.
    std::optional<bool> boolValue(const std::string& key) const;
    std::optional<std::int64_t> integerValue(const std::string& key) const;
    std::optional<double> doubleValue(const std::string& key) const;
    std::optional<std::string> stringValue(const std::string& key) const;
    std::optional<Bytes> dataValue(const std::string& key) const;
    // A stored document (JSON) kept either as text or as data, read as text.
    std::optional<std::string> documentValue(const std::string& key) const;

    void setBool(const std::string& key, bool value) { set(key, StoreValue{value}); }
    void setInteger(const std::string& key, std::int64_t value) { set(key, StoreValue{value}); }
    void setDouble(const std::string& key, double value) { set(key, StoreValue{value}); }
    void setString(const std::string& key, std::string value) {
        set(key, StoreValue{std::move(value)});
    }
    void setData(const std::string& key, Bytes value) { set(key, StoreValue{std::move(value)}); }
};

}  // namespace veldrin
