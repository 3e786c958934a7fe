#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace veldrin {

// A per-layer array: one entry for each of the 512 layer ids. Reads and writes go through
// range-checked accessors, since layer ids also come from web pages and files.
template <typename T>
class LayerArray {
  public:
    static constexpr int kSize = 512;

    explicit LayerArray(T initial = T{}) { values_.fill(initial); }

    static bool isValid(std::int64_t id) { return id >= 0 && id < kSize; }
    const T& operator[](std::int64_t id) const { return values_[index(id)]; }
    T& operator[](std::int64_t id) { return values_[index(id)]; }
    void fill(const T& value) { values_.fill(value); }

  private:
    // Out-of-range ids land on a spare entry that nothing reads, never outside the array.
    static std::size_t index(std::int64_t id) {
        return isValid(id) ? static_cast<std::size_t>(id) : static_cast<std::size_t>(kSize);
    }
    std::array<T, kSize + 1> values_;
};

}  // namespace veldrin
