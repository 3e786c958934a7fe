#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace veldrin {

// Every enumeration of the model keeps its raw values, labels and per-case flags in one
// table, in declaration order: a specialisation of `EnumTable<E>` with a static constexpr
// array `entries` whose elements have at least `value`, `raw` and `label` members.
//
//   template <> struct EnumTable<RingStyle> {
//       static constexpr std::array<EnumEntry<RingStyle>, 4> entries{{...}};
//   };
template <typename E>
struct EnumTable;

template <typename E>
struct EnumEntry {
    E value;
    std::string_view raw;
    std::string_view label;
};

template <typename E>
concept TabledEnum = requires {
    EnumTable<E>::entries;
};

// The table entry of `value`; entries are in declaration order, so this is an index.
template <TabledEnum E>
constexpr const auto& enumEntry(E value) {
    return EnumTable<E>::entries[static_cast<std::size_t>(value)];
}

template <TabledEnum E>
constexpr std::string_view rawValue(E value) {
    return enumEntry(value).raw;
}

template <TabledEnum E>
constexpr std::string_view label(E value) {
    return enumEntry(value).label;
}

// Exact, case-sensitive match of a raw value; anything else gives no value.
template <TabledEnum E>
constexpr std::optional<E> fromRawValue(std::string_view raw) {
    for (const auto& entry : EnumTable<E>::entries) {
        if (entry.raw == raw) return entry.value;
    }
    return std::nullopt;
}

// True when entry i of the table holds the case whose underlying value is i; every table
// asserts this, since `enumEntry` indexes by the case.
template <TabledEnum E>
constexpr bool isInDeclarationOrder() {
    const auto& entries = EnumTable<E>::entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (static_cast<std::size_t>(entries[i].value) != i) return false;
    }
    return true;
}

template <TabledEnum E>
std::vector<E> allCases() {
    std::vector<E> cases;
    cases.reserve(EnumTable<E>::entries.size());
    for (const auto& entry : EnumTable<E>::entries) cases.push_back(entry.value);
    return cases;
}

}  // namespace veldrin
