#include "VeldrinCore/Devices/ResolvedProfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <map>

#include "VeldrinCore/Devices/ProfileLayout.h"
#include "VeldrinCore/Foundation/Hashing.h"
#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

namespace {

using Profile = DeviceProfile;
using Problem = ResolvedProfile::Problem;
using Message = ResolvedProfile::Message;
using Control = ResolvedProfile::Control;

constexpr int kMaxBanks = 4;
constexpr int kMaxBankButtons = 4;
// A bank's groups may make more controls than a bank keeps, since bank buttons and joined
// press controls are taken out afterwards; beyond this many the description is refused before
// anything is made, so a huge "count" cannot exhaust memory.
constexpr std::int64_t kMaxControlsBeforeRemoval = 4 * ResolvedProfile::kMaxControlsPerBank;

std::string quotedName(const std::string& text) {
    return "“" + text + "”";
}

std::string_view kindName(Message::Kind kind) {
    switch (kind) {
        case Message::Kind::cc:
            return "cc";
        case Message::Kind::note:
            return "note";
        case Message::Kind::program:
            return "program";
        case Message::Kind::sysex:
            return "sysex";
    }
    return "cc";
}

// A channel of the description (1–16) as a MIDI channel (0–15).
std::uint8_t midiChannel(std::int64_t channel) {
    if (channel < 1 || channel > 16) throw Problem::badChannel(channel);
    return static_cast<std::uint8_t>(channel - 1);
}

// The number `numbers` gives entry `i`: first + i, or the list's entry; none past the list's
// end. `text` receives the number in decimal, also when first + i leaves the integer range.
std::optional<std::int64_t> numberAt(const Profile::Numbers& numbers, std::int64_t i,
                                     std::string& text) {
    if (numbers.isStart()) {
        const std::int64_t first = std::get<std::int64_t>(numbers.value);
        if (first > std::numeric_limits<std::int64_t>::max() - i) {
            text =
                std::to_string(static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(i));
            return std::numeric_limits<std::int64_t>::max();
        }
        text = std::to_string(first + i);
        return first + i;
    }
    const auto& list = std::get<std::vector<std::int64_t>>(numbers.value);
    if (i >= static_cast<std::int64_t>(list.size())) return std::nullopt;
    const std::int64_t number = list[static_cast<std::size_t>(i)];
    text = std::to_string(number);
    return number;
}

bool isMidiNumber(std::int64_t number) {
    return number >= 0 && number <= 127;
}

// The message of control `i` for `numbers`, or none; a number outside 0…127 fails.
std::optional<Message> message(const std::optional<Profile::Numbers>& numbers, Message::Kind kind,
                               std::uint8_t channel, std::int64_t i) {
    if (!numbers) return std::nullopt;
    std::string text;
    const auto number = numberAt(*numbers, i, text);
    if (!number) return std::nullopt;
    if (!isMidiNumber(*number)) throw Problem::badNumber(std::string(kindName(kind)) + " " + text);
    return Message{kind, channel, static_cast<std::uint8_t>(*number), std::nullopt};
}

void append(std::vector<Message>& messages, std::optional<Message> message) {
    if (message) messages.push_back(std::move(*message));
}

bool isTurnType(Profile::ControlType type) {
    return type != Profile::ControlType::pad && type != Profile::ControlType::button;
}

// Control `i`'s lights: its value light and note lights, or one SysEx light.
void addLights(Control& control, const Profile::Light& light, std::uint8_t groupChannel,
               std::int64_t i) {
    const std::uint8_t channel = light.channel ? midiChannel(*light.channel) : groupChannel;
    control.valueLight = message(light.cc, Message::Kind::cc, channel, i);
    append(control.lights, message(light.note, Message::Kind::note, channel, i));
    append(control.lights, message(light.red, Message::Kind::note, channel, i));
    if (light.sysex) {
        std::string text;
        const auto index = light.index ? numberAt(*light.index, i, text) : std::nullopt;
        if (!index || !isMidiNumber(*index)) throw Problem::badNumber("light index");
        control.lights = {Message{Message::Kind::sysex, 0, static_cast<std::uint8_t>(*index),
                                  ResolvedProfile::sysexTemplate(*light.sysex)}};
    }
    control.lightColors = light.colors;
}

// One bank's groups as controls, labelled by stem with numbers that run on across groups.
std::vector<Control> controlsOf(const std::vector<Profile::ControlGroup>& groups,
                                std::int64_t bankChannel) {
    std::map<std::string, int> labelCounts;
    std::vector<Control> controls;
    std::int64_t made = 0;
    for (const auto& group : groups) {
        const std::uint8_t channel = midiChannel(group.channel.value_or(bankChannel));
        const std::int64_t count = std::max<std::int64_t>(group.count.value_or(1), 1);
        if (count > kMaxControlsBeforeRemoval - made) {
            throw Problem::tooMany("controls (64 a bank at most)");
        }
        made += count;
        for (std::int64_t i = 0; i < count; ++i) {
            Control control;
            control.type = group.type;
            const auto cc = message(group.cc, Message::Kind::cc, channel, i);
            const auto note = message(group.note, Message::Kind::note, channel, i);
            std::vector<Message> pushPresses;
            if (group.push) {
                const std::uint8_t push =
                    group.push->channel ? midiChannel(*group.push->channel) : channel;
                append(pushPresses, message(group.push->cc, Message::Kind::cc, push, i));
                append(pushPresses, message(group.push->note, Message::Kind::note, push, i));
            }
            if (group.shift) {
                const auto& shift = *group.shift;
                const std::uint8_t on = shift.channel ? midiChannel(*shift.channel) : channel;
                append(control.shiftPresses, message(shift.cc, Message::Kind::cc, on, i));
                append(control.shiftPresses, message(shift.note, Message::Kind::note, on, i));
                append(control.shiftPresses, message(shift.program, Message::Kind::program, on, i));
            }
            const std::string stem =
                group.label.value_or(std::string(Profile::defaultLabel(group.type)));
            control.label = stem + " " + std::to_string(++labelCounts[stem]);
            if (group.light) addLights(control, *group.light, channel, i);
            if (isTurnType(group.type)) {
                control.turn = cc;
                control.presses = std::move(pushPresses);
                if (group.type == Profile::ControlType::encoder) {
                    control.encoding = group.encoding.value_or(Profile::Encoding::relativeTwos);
                }
            } else {
                append(control.presses, note);
                append(control.presses, cc);
            }
            if (group.feedback) {
                control.feedback = group.feedback;
            } else if (!control.lights.empty()) {
                control.feedback = Profile::Feedback::led;
            } else if (control.valueLight) {
                control.feedback = Profile::Feedback::ring;
            }
            control.shape = group.shape;
            control.place = ProfileLayout::place(group, i);
            controls.push_back(std::move(control));
        }
    }
    return controls;
}

// Match texts that are empty (or only white space) would take every MIDI port, and a short
// name of a built-in controller would share its settings keys.
void checkIdentity(const Profile& description) {
    for (const auto& rule : description.match) {
        if (text::trimmingWhitespace(rule).empty()) throw Problem::emptyMatch();
    }
    const std::string shortName = description.shortName.value_or(description.name);
    const std::string lowered = ProfileLayout::lowercased(text::canonicalForm(shortName));
    for (const auto& builtIn : ResolvedProfile::builtInShortNames()) {
        if (ProfileLayout::lowercased(builtIn) == lowered) throw Problem::reservedName(shortName);
    }
}

std::optional<int> hexByte(std::string_view piece) {
    if (piece.empty()) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value, 16);
    if (error != std::errc() || end != piece.data() + piece.size() || value > 255) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> placeholder(std::string_view piece) {
    static const std::array<std::pair<std::string_view, int>, 5> codes{{
        {"{index}", ResolvedProfile::kIndexPlaceholder},
        {"{value}", ResolvedProfile::kValuePlaceholder},
        {"{r}", ResolvedProfile::kRedPlaceholder},
        {"{g}", ResolvedProfile::kGreenPlaceholder},
        {"{b}", ResolvedProfile::kBluePlaceholder},
    }};
    const std::string lowered = ProfileLayout::lowercased(piece);
    for (const auto& [name, code] : codes) {
        if (lowered == name) return code;
    }
    return std::nullopt;
}

}  // namespace

Problem Problem::tooMany(std::string what) {
    return Problem(Kind::tooMany, what, "has too many " + what);
}
Problem Problem::banksDiffer(std::string bankName) {
    return Problem(Kind::banksDiffer, bankName,
                   "bank " + quotedName(bankName) + " has different controls from the first");
}
Problem Problem::badChannel(std::int64_t channel) {
    return Problem(Kind::badChannel, std::to_string(channel),
                   "channel " + std::to_string(channel) + " isn't 1…16");
}
Problem Problem::badNumber(std::string what) {
    return Problem(Kind::badNumber, what, what + " isn't 0…127");
}
Problem Problem::badLayout(std::string what) {
    return Problem(Kind::badLayout, what, "its layout " + what);
}
Problem Problem::noControls() {
    return Problem(Kind::noControls, "", "has no controls");
}
Problem Problem::emptyMatch() {
    return Problem(Kind::emptyMatch, "", "has an empty “match” text, which would match every port");
}
Problem Problem::reservedName(std::string shortName) {
    return Problem(Kind::reservedName, shortName,
                   "short name " + quotedName(shortName) + " belongs to a built-in controller");
}

std::size_t ResolvedProfile::MessageHash::operator()(const Message& message) const {
    std::size_t seed = 0;
    hashCombine(seed, static_cast<int>(message.kind));
    hashCombine(seed, message.channel);
    hashCombine(seed, message.number);
    if (message.sysex) {
        for (const int byte : *message.sysex) hashCombine(seed, byte);
    }
    return seed;
}

const std::vector<std::string>& ResolvedProfile::builtInShortNames() {
    static const std::vector<std::string> names{"Twister", "Komplete Kontrol", "SL MkIII",
                                                "KK Plugin", "Web Controller"};
    return names;
}

std::vector<int> ResolvedProfile::sysexTemplate(std::string_view text) {
    std::vector<int> bytes;
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < text.size();) {
        const auto begin = text.find_first_not_of(" \t\n\r\f\v", at);
        if (begin == std::string_view::npos) break;
        const auto end = std::min(text.find_first_of(" \t\n\r\f\v", begin), text.size());
        const std::string_view piece = text.substr(begin, end - begin);
        pieces.emplace_back(piece);
        if (auto code = placeholder(piece)) {
            bytes.push_back(*code);
        } else if (auto byte = hexByte(piece)) {
            bytes.push_back(*byte);
        } else {
            throw Problem::badNumber("sysex " + std::string(piece));
        }
        at = end;
    }
    if (bytes.size() < 3 || bytes.front() != 0xF0 || bytes.back() != 0xF7) {
        throw Problem::badNumber("sysex (it starts with F0 and ends with F7)");
    }
    // Inside the message every byte is data (0–127): a byte with the top bit set would be a
    // status byte that ends or breaks the message on the wire.
    for (std::size_t i = 1; i + 1 < bytes.size(); ++i) {
        if (bytes[i] > 127) throw Problem::badNumber("sysex " + pieces[i]);
    }
    return std::vector<int>(bytes.begin() + 1, bytes.end() - 1);
}

ResolvedProfile::ResolvedProfile(const DeviceProfile& description, bool paired)
    : profile(description) {
    checkIdentity(description);

    std::vector<std::string> buttonNames;
    for (const auto& name : description.bankButtons.value_or(std::vector<std::string>{})) {
        buttonNames.push_back(ProfileLayout::lowercased(name));
    }
    if (buttonNames.size() > kMaxBankButtons) throw Problem::tooMany("bank buttons (4 at most)");

    const auto givenBanks = description.banks.value_or(
        std::vector<Profile::Bank>(std::max<std::size_t>(buttonNames.size(), 1)));
    if (givenBanks.size() > kMaxBanks) throw Problem::tooMany("banks (4 at most)");
    // An explicitly empty list of banks leaves no controls to make a controller of.
    if (givenBanks.empty()) throw Problem::noControls();

    std::vector<std::optional<Place>> buttonPlaces;
    const std::vector<Profile::ControlGroup> none;
    for (std::size_t b = 0; b < givenBanks.size(); ++b) {
        const auto& bank = givenBanks[b];
        const auto& groups = bank.controls ? *bank.controls : description.controls.value_or(none);
        const std::int64_t channel = bank.channel.value_or(description.channel.value_or(1));
        auto controls = controlsOf(groups, channel);

        if (b == 0) {
            for (const auto& name : buttonNames) {
                const auto found = std::find_if(controls.begin(), controls.end(), [&](auto& c) {
                    return ProfileLayout::lowercased(c.label) == name;
                });
                if (found == controls.end() || found->presses.empty()) {
                    throw Problem::badLayout("names bank button " + quotedName(name) +
                                             ", which isn't a button");
                }
                bankButtons.push_back(found->presses.front());
                buttonPlaces.push_back(found->place);
            }
        }
        if (!buttonNames.empty()) {
            std::erase_if(controls, [&](const Control& c) {
                const auto label = ProfileLayout::lowercased(c.label);
                return std::find(buttonNames.begin(), buttonNames.end(), label) !=
                       buttonNames.end();
            });
        }
        if (paired && description.pairs) {
            controls = ProfileLayout::paired(controls, *description.pairs, description.layout);
        }
        if (controls.empty()) throw Problem::noControls();
        if (controls.size() > kMaxControlsPerBank) {
            throw Problem::tooMany("controls (64 a bank at most)");
        }
        const std::string name = bank.name.value_or("Bank " + std::to_string(b + 1));
        if (b > 0) {
            const auto& firstBank = banks.front();
            const bool same =
                std::equal(controls.begin(), controls.end(), firstBank.begin(), firstBank.end(),
                           [](const Control& a, const Control& c) { return a.type == c.type; });
            if (!same) throw Problem::banksDiffer(name);
        }
        banks.push_back(std::move(controls));
        bankNames.push_back(name);
    }

    if (const auto& select = description.bankSelect) {
        const std::uint8_t channel =
            midiChannel(select->channel.value_or(description.channel.value_or(1)));
        const auto& numbers = select->note ? select->note
                              : select->cc ? select->cc
                                           : select->program;
        const auto kind = select->note ? Message::Kind::note
                          : select->cc ? Message::Kind::cc
                                       : Message::Kind::program;
        for (std::size_t i = 0; i < banks.size(); ++i) {
            std::string text;
            const auto number =
                numbers ? numberAt(*numbers, static_cast<std::int64_t>(i), text) : std::nullopt;
            if (!number || !isMidiNumber(*number)) {
                throw Problem::badNumber("bankSelect for bank " + std::to_string(i + 1));
            }
            bankSelects.push_back(
                Message{kind, channel, static_cast<std::uint8_t>(*number), std::nullopt});
        }
    }

    for (std::size_t b = 0; b < banks.size(); ++b) {
        for (std::size_t c = 0; c < banks[b].size(); ++c) {
            const auto& control = banks[b][c];
            const int bank = static_cast<int>(b);
            const int index = static_cast<int>(c);
            if (control.turn) lookup[*control.turn].push_back({bank, index, false});
            for (const auto& press : control.presses) lookup[press].push_back({bank, index, true});
            for (const auto& press : control.shiftPresses) {
                shiftLookup[press].push_back({bank, index});
            }
        }
    }

    layout =
        ProfileLayout::make({description, banks, bankNames, buttonNames, buttonPlaces, paired});
}

}  // namespace veldrin
