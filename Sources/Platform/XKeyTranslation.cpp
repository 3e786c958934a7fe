#include "Platform/XKeyTranslation.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <QtCore/qnamespace.h>
#include <utility>

namespace veldrin::xkeys {

namespace {

// macOS virtual key codes (the ANSI layout's positions) and the keys they name.
constexpr std::pair<std::uint16_t, unsigned long> kKeyCodes[] = {
    {0, XK_a},
    {1, XK_s},
    {2, XK_d},
    {3, XK_f},
    {4, XK_h},
    {5, XK_g},
    {6, XK_z},
    {7, XK_x},
    {8, XK_c},
    {9, XK_v},
    {10, XK_section},
    {11, XK_b},
    {12, XK_q},
    {13, XK_w},
    {14, XK_e},
    {15, XK_r},
    {16, XK_y},
    {17, XK_t},
    {18, XK_1},
    {19, XK_2},
    {20, XK_3},
    {21, XK_4},
    {22, XK_6},
    {23, XK_5},
    {24, XK_equal},
    {25, XK_9},
    {26, XK_7},
    {27, XK_minus},
    {28, XK_8},
    {29, XK_0},
    {30, XK_bracketright},
    {31, XK_o},
    {32, XK_u},
    {33, XK_bracketleft},
    {34, XK_i},
    {35, XK_p},
    {36, XK_Return},
    {37, XK_l},
    {38, XK_j},
    {39, XK_apostrophe},
    {40, XK_k},
    {41, XK_semicolon},
    {42, XK_backslash},
    {43, XK_comma},
    {44, XK_slash},
    {45, XK_n},
    {46, XK_m},
    {47, XK_period},
    {48, XK_Tab},
    {49, XK_space},
    {50, XK_grave},
    {51, XK_BackSpace},
    {52, XK_KP_Enter},
    {53, XK_Escape},
    {54, XK_Super_R},
    {55, XK_Super_L},
    {56, XK_Shift_L},
    {57, XK_Caps_Lock},
    {58, XK_Alt_L},
    {59, XK_Control_L},
    {60, XK_Shift_R},
    {61, XK_Alt_R},
    {62, XK_Control_R},
    {64, XK_F17},
    {65, XK_KP_Decimal},
    {67, XK_KP_Multiply},
    {69, XK_KP_Add},
    {71, XK_Clear},
    {72, XF86XK_AudioRaiseVolume},
    {73, XF86XK_AudioLowerVolume},
    {74, XF86XK_AudioMute},
    {75, XK_KP_Divide},
    {76, XK_KP_Enter},
    {78, XK_KP_Subtract},
    {79, XK_F18},
    {80, XK_F19},
    {81, XK_KP_Equal},
    {82, XK_KP_0},
    {83, XK_KP_1},
    {84, XK_KP_2},
    {85, XK_KP_3},
    {86, XK_KP_4},
    {87, XK_KP_5},
    {88, XK_KP_6},
    {89, XK_KP_7},
    {90, XK_F20},
    {91, XK_KP_8},
    {92, XK_KP_9},
    {96, XK_F5},
    {97, XK_F6},
    {98, XK_F7},
    {99, XK_F3},
    {100, XK_F8},
    {101, XK_F9},
    {103, XK_F11},
    {105, XK_F13},
    {106, XK_F16},
    {107, XK_F14},
    {109, XK_F10},
    {111, XK_F12},
    {113, XK_F15},
    {114, XK_Help},
    {115, XK_Home},
    {116, XK_Prior},
    {117, XK_Delete},
    {118, XK_F4},
    {119, XK_End},
    {120, XK_F2},
    {121, XK_Next},
    {122, XK_F1},
    {123, XK_Left},
    {124, XK_Right},
    {125, XK_Down},
    {126, XK_Up},
};

}  // namespace

std::optional<unsigned long> keysymForKeyCode(std::uint16_t keyCode) {
    for (const auto& [code, keysym] : kKeyCodes) {
        if (code == keyCode) return keysym;
    }
    return std::nullopt;
}

std::vector<unsigned long> modifierKeysyms(KeyModifiers modifiers) {
    std::vector<unsigned long> keysyms;
    if (modifiers.contains(KeyModifiers::control)) keysyms.push_back(XK_Control_L);
    if (modifiers.contains(KeyModifiers::option)) keysyms.push_back(XK_Alt_L);
    if (modifiers.contains(KeyModifiers::shift)) keysyms.push_back(XK_Shift_L);
    if (modifiers.contains(KeyModifiers::command)) keysyms.push_back(XK_Super_L);
    return keysyms;
}

std::optional<std::uint16_t> keyCodeForKeysym(unsigned long keysym) {
    // Upper-case letters are the same keys as their lower-case keysyms.
    if (keysym >= XK_A && keysym <= XK_Z) keysym += XK_a - XK_A;
    // Keypad Enter is code 76; code 52 is an old laptop's Enter key, sent the same way.
    if (keysym == XK_KP_Enter) return 76;
    for (const auto& [code, tableKeysym] : kKeyCodes) {
        if (tableKeysym == keysym) return code;
    }
    return std::nullopt;
}

std::optional<unsigned long> keysymForQtKey(int qtKey) {
    // Qt's printable keys are their Latin-1 code points, letters in upper case.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return XK_a + (qtKey - Qt::Key_A);
    if ((qtKey >= 0x20 && qtKey <= 0x7e) || (qtKey >= 0xa0 && qtKey <= 0xff)) {
        return static_cast<unsigned long>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35) return XK_F1 + (qtKey - Qt::Key_F1);
    static constexpr std::pair<int, unsigned long> kNamed[] = {
        {Qt::Key_Escape, XK_Escape},
        {Qt::Key_Tab, XK_Tab},
        {Qt::Key_Backtab, XK_Tab},
        {Qt::Key_Backspace, XK_BackSpace},
        {Qt::Key_Return, XK_Return},
        {Qt::Key_Enter, XK_KP_Enter},
        {Qt::Key_Delete, XK_Delete},
        {Qt::Key_Home, XK_Home},
        {Qt::Key_End, XK_End},
        {Qt::Key_PageUp, XK_Prior},
        {Qt::Key_PageDown, XK_Next},
        {Qt::Key_Left, XK_Left},
        {Qt::Key_Right, XK_Right},
        {Qt::Key_Up, XK_Up},
        {Qt::Key_Down, XK_Down},
        {Qt::Key_Help, XK_Help},
        {Qt::Key_Clear, XK_Clear},
        {Qt::Key_VolumeUp, XF86XK_AudioRaiseVolume},
        {Qt::Key_VolumeDown, XF86XK_AudioLowerVolume},
        {Qt::Key_VolumeMute, XF86XK_AudioMute},
    };
    for (const auto& [key, keysym] : kNamed) {
        if (key == qtKey) return keysym;
    }
    return std::nullopt;
}

std::string characters(unsigned long keysym) {
    char32_t character = 0;
    if ((keysym >= 0x20 && keysym <= 0x7e) || (keysym >= 0xa0 && keysym <= 0xff)) {
        character = static_cast<char32_t>(keysym);  // Latin-1 keysyms are their code points
    } else if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
        character = U'0' + static_cast<char32_t>(keysym - XK_KP_0);
    } else {
        switch (keysym) {
            case XK_KP_Decimal:
                character = U'.';
                break;
            case XK_KP_Multiply:
                character = U'*';
                break;
            case XK_KP_Add:
                character = U'+';
                break;
            case XK_KP_Subtract:
                character = U'-';
                break;
            case XK_KP_Divide:
                character = U'/';
                break;
            case XK_KP_Equal:
                character = U'=';
                break;
            default:
                return {};
        }
    }
    std::string text;
    if (character < 0x80) {
        text += static_cast<char>(character);
    } else {
        text += static_cast<char>(0xc0 | (character >> 6));
        text += static_cast<char>(0x80 | (character & 0x3f));
    }
    return text;
}

unsigned long keysymForMediaKey(MediaKey key) {
    switch (key) {
        case MediaKey::volumeUp:
            return XF86XK_AudioRaiseVolume;
        case MediaKey::volumeDown:
            return XF86XK_AudioLowerVolume;
        case MediaKey::mute:
            return XF86XK_AudioMute;
        case MediaKey::playPause:
            return XF86XK_AudioPlay;
        case MediaKey::next:
            return XF86XK_AudioNext;
        case MediaKey::previous:
            return XF86XK_AudioPrev;
        case MediaKey::brightnessUp:
            return XF86XK_MonBrightnessUp;
        case MediaKey::brightnessDown:
            return XF86XK_MonBrightnessDown;
    }
    return XF86XK_AudioPlay;
}

}  // namespace veldrin::xkeys
