#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "Veldrin/UI/Models/Inspector/CapturedMapping.h"

namespace veldrin {

// One field of a captured mapping (`CapturedMapping`): what a chooser shows and writes. The field
// may be a plain member or a value inside one (the payload of a press's action), given by how
// it is read and written.
template <typename Value>
class CapturedField {
  public:
    using Read = std::function<Value(const EncoderMapping&)>;
    using Write = std::function<void(EncoderMapping&, const Value&)>;

    CapturedField(CapturedMapping mapping, Read read, Write write)
        : mapping_(std::move(mapping)), read_(std::move(read)), write_(std::move(write)) {}

    // The member `field` of the mapping.
    static CapturedField member(CapturedMapping mapping, Value EncoderMapping::*field) {
        return CapturedField(
            std::move(mapping), [field](const EncoderMapping& m) { return m.*field; },
            [field](EncoderMapping& m, const Value& value) { m.*field = value; });
    }

    const CapturedMapping& mapping() const { return mapping_; }

    // The field now; none once the engine is gone.
    std::optional<Value> value() const {
        const auto current = mapping_.mapping();
        if (!current) return std::nullopt;
        return read_(*current);
    }

    // Writes the field alone into the mapping as it is now; false when it could not.
    bool write(const Value& value) const {
        return mapping_.modify([&](EncoderMapping& m) { write_(m, value); });
    }

  private:
    CapturedMapping mapping_;
    Read read_;
    Write write_;
};

}  // namespace veldrin
