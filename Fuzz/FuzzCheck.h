#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

// Stops the fuzzer with a finding when a property of the code under test does not hold.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

using FuzzTextCheck = void (*)(std::string_view text);

// Hands the input after its first byte to the check that byte picks, so one harness covers
// several readers of one area. An empty input checks nothing.
inline void checkPickedByFirstByte(const std::uint8_t* data, std::size_t size,
                                   std::initializer_list<FuzzTextCheck> checks) {
    if (size == 0) return;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    checks.begin()[data[0] % checks.size()](text);
}
