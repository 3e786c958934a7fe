#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "VeldrinCore/Targets/Mackie/MackieHandshake.h"
#include "VeldrinCore/Targets/Mackie/MackieLog.h"

namespace veldrin {
namespace {

constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kControlChange = 0xB0;
constexpr std::uint8_t kChannelPressure = 0xD0;
constexpr std::uint8_t kPitchBend = 0xE0;
// CC 48–55: V-Pot rings; CC 16–23: V-Pot turns; CC 75 and 74: assignment display characters.
constexpr std::uint8_t kRingCC = 48;
constexpr std::uint8_t kVPotCC = 16;
constexpr std::uint8_t kModeLeftCC = 75;
constexpr std::uint8_t kModeRightCC = 74;
constexpr double kFaderSteps = 16383.0;

bool isValidStrip(int strip) {
    return strip >= 0 && strip < MackieSurface::stripCount;
}

char shown(std::uint8_t byte) {
    return byte >= 32 && byte <= 126 ? static_cast<char>(byte) : ' ';
}

std::string trimmedStripText(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string joined(const std::vector<MackieSurface::Strip>& strips, bool names) {
    std::string text;
    for (const auto& strip : strips) {
        if (!text.empty()) text += "|";
        text += names ? strip.name : strip.valueText;
    }
    return text;
}

}  // namespace

MackieSurface::MackieSurface(int index, Scheduler& scheduler)
    : index_(index), scheduler_(scheduler) {
    display_.fill(0x20);
}

bool MackieSurface::isEditingPlugin() const {
    return modeDisplay->find('.') != std::string::npos;
}

bool MackieSurface::isChoosingPlugin() const {
    const auto& current = *assignment;
    const bool listsPlugins = current == Assignment::plugin || current == Assignment::instrument;
    return listsPlugins && !isEditingPlugin();
}

template <typename Edit>
void MackieSurface::editStrip(int strip, Edit&& edit) {
    auto list = *strips;
    std::forward<Edit>(edit)(list[static_cast<std::size_t>(strip)]);
    strips = std::move(list);
}

// ---- From the DAW ----

void MackieSurface::received(std::span<const std::uint8_t> message) {
    if (message.empty()) return;
    const std::uint8_t status = message[0] & 0xF0;
    const std::size_t length = status == kChannelPressure ? 2 : 3;
    if (message.size() < length) return;
    switch (status) {
        case kNoteOn:
            // Velocity 1, which the DAW sends for a blinking LED, counts as on.
            receivedNote(message[1], message[2] != 0);
            break;
        case kControlChange:
            receivedControlChange(message[1], message[2]);
            break;
        case kChannelPressure:
            receivedMeter(message[1]);
            break;
        case kPitchBend: {
            const int strip = message[0] & 0x0F;
            if (!isValidStrip(strip)) break;  // channel 8 is the master fader
            const int value = (message[1] & 0x7F) | ((message[2] & 0x7F) << 7);
            editStrip(strip, [&](Strip& s) { s.fader = value / kFaderSteps; });
            break;
        }
        default:
            break;  // note-off and everything else
    }
}

void MackieSurface::receivedNote(std::uint8_t note, bool on) {
    if (note < 32) {
        const int strip = note % 8;
        editStrip(strip, [&](Strip& s) {
            switch (note / 8) {
                case 0:
                    s.isRecArmed = on;
                    break;
                case 1:
                    s.isSoloed = on;
                    break;
                case 2:
                    s.isMuted = on;
                    break;
                default:
                    s.isSelected = on;
                    break;
            }
        });
    } else if (note >= 40 && note <= 45) {
        mackieLog().debug("assignment LED {} {}", static_cast<int>(note),
                          publicText(on ? "on" : "off"));
        const auto lit = static_cast<Assignment>(note);
        if (on) {
            assignment = lit;
        } else if (*assignment == lit) {
            assignment = std::nullopt;
        }
    } else if (note == kFlipNote) {
        isFlipped = on;
    }
}

void MackieSurface::receivedControlChange(std::uint8_t number, std::uint8_t value) {
    if (number == kModeLeftCC) {
        setModeCharacter(0, value);
    } else if (number == kModeRightCC) {
        setModeCharacter(1, value);
    } else if (number >= kRingCC && number < kRingCC + stripCount) {
        setRing(number - kRingCC, value);
    }
}

// The assignment display's 6-bit character set: codes below 0x20 are the letters from the at
// sign on (ASCII + 0x40), the rest are ASCII as they stand; bit 0x40 lights the dot.
void MackieSurface::setModeCharacter(std::size_t which, std::uint8_t value) {
    const std::uint8_t code = value & 0x3F;
    std::string text(1, static_cast<char>(code < 0x20 ? code + 0x40 : code));
    if (value & 0x40) text += ".";
    modeCharacters_[which] = std::move(text);
    modeDisplay = modeCharacters_[0] + modeCharacters_[1];
    mackieLog().debug("mode display {}", publicText(*modeDisplay));
}

// Ring value: position in the low nibble (0 dark, 1–11 lit), mode in bits 0x30 (0x20 is the
// wrap mode), and the centre LED in bit 0x40, which is not kept.
void MackieSurface::setRing(int strip, std::uint8_t value) {
    mackieLog().debug("V-Pot ring {} = {}", strip, static_cast<int>(value));
    const int position = value & 0x0F;
    const int mode = value & 0x30;
    editStrip(strip, [&](Strip& s) {
        s.vpot = position == 0 ? std::nullopt : std::optional<double>((position - 1) / 10.0);
        s.vpotCentred = mode != 0x20;
    });
}

// Channel pressure: the strip in the high nibble, the level 0–12 in the low one; 13–15
// (overload and its clearing) are not kept.
void MackieSurface::receivedMeter(std::uint8_t data) {
    if (data >= 0x80) return;
    const int level = data & 0x0F;
    if (level > 12) return;
    const int strip = data >> 4;
    const double meter = level / 12.0;
    editStrip(strip, [&](Strip& s) { s.meter = meter; });
    if (onMeter) onMeter(strip, meter);
    if (!meterTimer_.isActive()) {
        meterTimer_ = scheduler_.every(kMeterDecayInterval, [this] { decayMeters(); });
    }
}

void MackieSurface::decayMeters() {
    auto list = *strips;
    std::vector<std::pair<int, double>> changed;
    for (int strip = 0; strip < stripCount; ++strip) {
        auto& meter = list[static_cast<std::size_t>(strip)].meter;
        if (meter <= 0) continue;
        meter = std::max(0.0, meter - kMeterDecayStep);
        changed.emplace_back(strip, meter);
    }
    if (changed.empty()) {
        meterTimer_.cancel();
        return;
    }
    strips = std::move(list);
    if (!onMeter) return;
    for (const auto& [strip, meter] : changed) onMeter(strip, meter);
}

void MackieSurface::receivedSysEx(std::span<const std::uint8_t> body) {
    if (!MackieHandshake::isForUnit(index_, body)) return;
    if (body[4] == MackieHandshake::kDisplayText) {
        writeDisplay(body.subspan(5));
        return;
    }
    const auto answer = MackieHandshake::answer(index_, body);
    if (!answer.reply.empty() && send) send(answer.reply);
    if (answer.online) isOnline = *answer.online;
}

// Display text: an offset, then characters from that position on; what falls past the
// 112-character display is skipped.
void MackieSurface::writeDisplay(std::span<const std::uint8_t> data) {
    if (data.empty()) return;
    const std::size_t offset = data[0];
    for (std::size_t i = 1; i < data.size(); ++i) {
        const std::size_t position = offset + i - 1;
        if (position < kDisplaySize) display_[position] = data[i];
    }
    isOnline = true;

    std::array<std::string, 2> lines;
    for (std::size_t line = 0; line < 2; ++line) {
        for (std::size_t column = 0; column < kLineLength; ++column) {
            lines[line] += shown(display_[line * kLineLength + column]);
        }
    }
    auto list = *strips;
    for (std::size_t strip = 0; strip < list.size(); ++strip) {
        list[strip].name = trimmedStripText(lines[0].substr(7 * strip, 7));
        list[strip].valueText = trimmedStripText(lines[1].substr(7 * strip, 7));
    }
    displayLines = lines;
    strips = std::move(list);
    if (mackieLog().isEnabled()) {
        mackieLog().debug("{} display: [{}] [{}]", publicText(isExtender() ? "XT" : "MCU"),
                          privateText(joined(*strips, true)), publicText(joined(*strips, false)));
    }
}

// ---- To the DAW ----

void MackieSurface::sendMessage(std::initializer_list<std::uint8_t> bytes) {
    if (send) send(std::span<const std::uint8_t>(bytes.begin(), bytes.size()));
}

void MackieSurface::pressNote(std::uint8_t note) {
    mackieLog().debug("pressed {}", static_cast<int>(note));
    sendMessage({kNoteOn, note, 0x7F});
    sendMessage({kNoteOn, note, 0x00});
}

void MackieSurface::press(Button button, int strip) {
    if (!isValidStrip(strip)) return;
    pressNote(static_cast<std::uint8_t>(static_cast<int>(button) + strip));
}

void MackieSurface::assign(Assignment which) {
    pressNote(static_cast<std::uint8_t>(which));
}

void MackieSurface::navigate(Navigation navigation) {
    pressNote(static_cast<std::uint8_t>(navigation));
}

void MackieSurface::cursor(Cursor key) {
    pressNote(static_cast<std::uint8_t>(key));
}

void MackieSurface::flip() {
    pressNote(kFlipNote);
}

void MackieSurface::nameValue() {
    pressNote(kNameValueNote);
}

void MackieSurface::setFader(int strip, double position) {
    if (!isValidStrip(strip)) return;
    // NaN and anything at or below 0 are the bottom.
    const int value =
        !(position > 0) ? 0 : static_cast<int>(std::round(std::min(position, 1.0) * kFaderSteps));
    const auto touch = static_cast<std::uint8_t>(kFaderTouchNote + strip);
    sendMessage({kNoteOn, touch, 0x7F});
    sendMessage({static_cast<std::uint8_t>(kPitchBend | strip),
                 static_cast<std::uint8_t>(value & 0x7F), static_cast<std::uint8_t>(value >> 7)});
    sendMessage({kNoteOn, touch, 0x00});
    editStrip(strip, [&](Strip& s) { s.fader = value / kFaderSteps; });
}

void MackieSurface::turnVPot(int strip, int ticks) {
    if (!isValidStrip(strip) || ticks == 0) return;
    const int magnitude = static_cast<int>(std::min<long long>(std::llabs(ticks), 63));
    mackieLog().debug("V-Pot {} turned {}", strip, ticks);
    // Bit 0x40 turns counter-clockwise.
    const auto data = static_cast<std::uint8_t>(ticks > 0 ? magnitude : magnitude | 0x40);
    sendMessage({kControlChange, static_cast<std::uint8_t>(kVPotCC + strip), data});
}

}  // namespace veldrin
