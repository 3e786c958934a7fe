#pragma once

#include <cstdint>

#include "VeldrinCore/Platform/RandomSource.h"

namespace veldrin::test {

// Identifiers numbered from 1 in their last bytes, version 4 and variant bits set:
// 00000000-0000-4000-8000-000000000001, …-000000000002, …
class SequentialRandomSource : public RandomSource {
  public:
    Uuid uuid() override { return numbered(++count); }

    static Uuid numbered(std::uint64_t n) {
        Uuid::Bytes bytes{};
        bytes[6] = 0x40;
        bytes[8] = 0x80;
        for (int i = 0; i < 6; ++i) {
            bytes[static_cast<std::size_t>(15 - i)] = static_cast<std::uint8_t>(n >> (8 * i));
        }
        return Uuid(bytes);
    }

    std::uint64_t count = 0;
};

}  // namespace veldrin::test
