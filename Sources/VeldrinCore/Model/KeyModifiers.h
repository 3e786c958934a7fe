#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/JsonFwd.h"

namespace veldrin {

// The modifier keys held with a key: an option set on one raw byte. Any byte is kept as it
// is, including the bits 16…128, which name no key but must survive storage unchanged.
class KeyModifiers {
  public:
    static const KeyModifiers control;  // Ctrl, bit 1
    static const KeyModifiers option;   // Alt, bit 2
    static const KeyModifiers shift;    // Shift, bit 4
    static const KeyModifiers command;  // Super, bit 8

    constexpr KeyModifiers() = default;
    constexpr explicit KeyModifiers(std::uint8_t rawValue) : rawValue_(rawValue) {}
    constexpr KeyModifiers(std::initializer_list<KeyModifiers> flags) {
        for (auto flag : flags) rawValue_ |= flag.rawValue_;
    }

    constexpr std::uint8_t rawValue() const { return rawValue_; }

    // The names of the keys held, as the desktop writes them and in its order, joined by "+":
    // "Ctrl+Alt+Shift+Super" for all four. The names are those of the keys sent (Control as
    // Ctrl, Option as Alt, Command as Super).
    std::string names() const;

    constexpr bool isEmpty() const { return rawValue_ == 0; }
    constexpr bool contains(KeyModifiers member) const { return isSuperset(member); }
    constexpr bool isSubset(KeyModifiers other) const {
        return (rawValue_ & other.rawValue_) == rawValue_;
    }
    constexpr bool isSuperset(KeyModifiers other) const { return other.isSubset(*this); }
    constexpr bool isDisjoint(KeyModifiers other) const {
        return (rawValue_ & other.rawValue_) == 0;
    }

    constexpr KeyModifiers unionWith(KeyModifiers other) const {
        return KeyModifiers(static_cast<std::uint8_t>(rawValue_ | other.rawValue_));
    }
    constexpr KeyModifiers intersection(KeyModifiers other) const {
        return KeyModifiers(static_cast<std::uint8_t>(rawValue_ & other.rawValue_));
    }
    constexpr KeyModifiers symmetricDifference(KeyModifiers other) const {
        return KeyModifiers(static_cast<std::uint8_t>(rawValue_ ^ other.rawValue_));
    }
    constexpr KeyModifiers subtracting(KeyModifiers other) const {
        return KeyModifiers(static_cast<std::uint8_t>(rawValue_ & ~other.rawValue_));
    }

    // Adds `member`; true when it was not all present before.
    constexpr bool insert(KeyModifiers member) {
        const bool inserted = !contains(member);
        rawValue_ = unionWith(member).rawValue_;
        return inserted;
    }
    // Removes `member`; gives the part of it that was present, or no value.
    constexpr std::optional<KeyModifiers> remove(KeyModifiers member) {
        const auto present = intersection(member);
        rawValue_ = subtracting(member).rawValue_;
        return present.isEmpty() ? std::nullopt : std::optional(present);
    }
    // Adds `member`; gives the part of it that was already present, or no value.
    constexpr std::optional<KeyModifiers> update(KeyModifiers member) {
        const auto present = intersection(member);
        rawValue_ = unionWith(member).rawValue_;
        return present.isEmpty() ? std::nullopt : std::optional(present);
    }

    friend constexpr bool operator==(KeyModifiers, KeyModifiers) = default;

  private:
    std::uint8_t rawValue_ = 0;
};

inline constexpr KeyModifiers KeyModifiers::control{std::uint8_t{1}};
inline constexpr KeyModifiers KeyModifiers::option{std::uint8_t{2}};
inline constexpr KeyModifiers KeyModifiers::shift{std::uint8_t{4}};
inline constexpr KeyModifiers KeyModifiers::command{std::uint8_t{8}};

// Stored as the raw byte, 0…255.
template <>
struct JsonCoding<KeyModifiers> {
    static Json encode(KeyModifiers value);
    static KeyModifiers decode(const Json& json, const std::string& path);
};

}  // namespace veldrin

template <>
struct std::hash<veldrin::KeyModifiers> {
    std::size_t operator()(veldrin::KeyModifiers modifiers) const noexcept {
        return std::hash<std::uint8_t>{}(modifiers.rawValue());
    }
};
