#include "Conduo/Limits.h"

#include <cmath>
#include <unordered_set>

#include "Conduo/Control.h"
#include "VeldrinCore/Foundation/Text.h"

namespace conduo {

namespace {

// Scalars that could hide or reorder what a user reads, or break a line: the C0 and C1
// controls, delete, and the bidirectional marks, embeddings, overrides and isolates.
bool isDropped(char32_t scalar) {
    return scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F) || scalar == 0x061C ||
           scalar == 0x200E || scalar == 0x200F || (scalar >= 0x202A && scalar <= 0x202E) ||
           (scalar >= 0x2066 && scalar <= 0x2069);
}

// The length of the UTF-8 sequence that starts with `lead` (the text is well-formed).
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

char32_t decodeScalar(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(sequence[i]); };
    switch (sequence.size()) {
        case 1:
            return byte(0);
        case 2:
            return (char32_t(byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3:
            return (char32_t(byte(0) & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) |
                   (byte(2) & 0x3F);
        default:
            return (char32_t(byte(0) & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
                   (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

}  // namespace

std::string Limits::clean(std::string_view text, std::size_t max) {
    const std::string wellFormed = veldrin::text::repairedUtf8(text);
    std::string cleaned;
    cleaned.reserve(wellFormed.size());
    std::size_t kept = 0;
    for (std::size_t at = 0; at < wellFormed.size() && kept < max;) {
        const std::size_t length = std::min(
            sequenceLength(static_cast<unsigned char>(wellFormed[at])), wellFormed.size() - at);
        const std::string_view sequence(wellFormed.data() + at, length);
        if (!isDropped(decodeScalar(sequence))) {
            cleaned.append(sequence);
            ++kept;
        }
        at += length;
    }
    return cleaned;
}

double Limits::limitValue(double value) {
    if (!(value > 0) || !std::isfinite(value)) return 0;
    return std::round(std::min(value, 1.0) * 1000) / 1000;
}

std::vector<Control> Limits::tidy(const std::vector<Control>& controls) {
    std::vector<Control> tidied;
    std::unordered_set<std::string> taken;
    for (const Control& given : controls) {
        if (tidied.size() >= maxControls) break;
        Control control;
        control.id = clean(given.id, maxName);
        if (control.id.empty() || !taken.insert(control.id).second) continue;
        control.name = clean(given.name, maxName);
        if (control.name.empty()) control.name = control.id;
        control.kind = Control::Kind(clean(given.kind.rawValue(), maxName));
        if (given.value) control.value = limitValue(*given.value);
        if (given.text) control.text = clean(*given.text, maxText);
        if (given.group) control.group = clean(*given.group, maxName);
        if (control.kind == Control::Kind::meter()) {
            control.channels = given.channels == 2 ? 2 : 1;
        }
        control.on = given.on;
        control.readOnly = given.readOnly;
        tidied.push_back(std::move(control));
    }
    return tidied;
}

}  // namespace conduo
