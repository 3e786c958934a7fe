#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace veldrin::test::kk {

// The wire form of what the app sends the keyboard, as FakeMidiPort shows it.

inline std::string hexByte(int byte) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02X", byte & 0xFF);
    return digits;
}

// F0, 00 21 09 00 00 44 43 01 (header), 00, command, value, knob, text bytes, F7.
inline std::string sysEx(int command, int value, int knob, std::string_view text = {}) {
    std::string hex = "F0 00 21 09 00 00 44 43 01 00 " + hexByte(command) + " " + hexByte(value) +
                      " " + hexByte(knob);
    for (const char c : text) hex += " " + hexByte(static_cast<unsigned char>(c));
    return hex + " F7";
}

// Command 49, value 2, index 0: the 16 meter levels.
inline std::string meters(std::initializer_list<int> levels) {
    std::string hex = "F0 00 21 09 00 00 44 43 01 00 49 02 00";
    for (const int level : levels) hex += " " + hexByte(level);
    return hex + " F7";
}

// A control change on channel 16.
inline std::string cc(int number, int value) {
    return "BF " + hexByte(number) + " " + hexByte(value);
}

// Messages joined the way FakeMidiPort joins them.
inline std::string join(std::initializer_list<std::string> messages) {
    std::string text;
    for (const auto& message : messages) {
        if (!text.empty()) text += " | ";
        text += message;
    }
    return text;
}

}  // namespace veldrin::test::kk
