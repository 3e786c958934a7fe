#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

// Equality and hashing of the model's texts as Unicode text: canonically equivalent
// spellings are one text. Records compare many mostly-ASCII texts on every configuration
// change, so identical bytes and pure-ASCII pairs are decided without normalising.
namespace veldrin::text {

// True when `a` and `b` are canonically equivalent.
bool equal(std::string_view a, std::string_view b);

// A hash that agrees with `equal`: canonically equivalent texts hash alike.
std::size_t hash(std::string_view text);

// Field comparison for records: texts (also inside optionals and lists) by `equal`,
// everything else by its own `==`.
struct FieldEqual {
    bool operator()(const std::string& a, const std::string& b) const { return equal(a, b); }
    template <typename T>
    bool operator()(const std::optional<T>& a, const std::optional<T>& b) const {
        if (a.has_value() != b.has_value()) return false;
        return !a || (*this)(*a, *b);
    }
    template <typename T>
    bool operator()(const std::vector<T>& a, const std::vector<T>& b) const {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!(*this)(a[i], b[i])) return false;
        }
        return true;
    }
    template <typename T>
    bool operator()(const T& a, const T& b) const {
        return a == b;
    }
};

// Compares two tuples of fields (from `std::tie`) in order, stopping at the first difference.
template <typename... Fields>
bool fieldsEqual(const std::tuple<Fields...>& a, const std::tuple<Fields...>& b) {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return (FieldEqual{}(std::get<I>(a), std::get<I>(b)) && ...);
    }
    (std::index_sequence_for<Fields...>{});
}

}  // namespace veldrin::text
