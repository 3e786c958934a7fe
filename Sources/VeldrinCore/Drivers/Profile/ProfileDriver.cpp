#include "VeldrinCore/Drivers/Profile/ProfileDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "VeldrinCore/Devices/ProfileLayout.h"
#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/LPD8/LPD8Hardware.h"
#include "VeldrinCore/Drivers/MessageText.h"
#include "VeldrinCore/Drivers/PushMutes.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Midi/MIDIDeviceLink.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

using Colors = DeviceProfile::LightColors;
using Encoding = DeviceProfile::Encoding;
using MessageKind = ResolvedProfile::Message::Kind;

constexpr int kControlsPerBlock = 16;
constexpr int kSlotsPerBlock = 64;
constexpr std::uint8_t kProfilePressedValue = 64;
constexpr std::uint8_t kOn = 127;
constexpr std::uint8_t kOff = 0;
// The palette value that leaves a Midi Fighter light dark.
constexpr std::uint8_t kDarkPaletteValue = 1;
// Two-colour LEDs: the level of an "off" switch and of an "on" one.
constexpr int kDimLevel = 20;
constexpr int kFullLevel = 127;
constexpr double kRGBOffBrightness = 0.18;
constexpr const char* kDefaultsPrefix = "VeldrinCore.device.";
constexpr const char* kLPD8Hardware = "akai-lpd8";
constexpr const char* kSwitchOnly = "switchOnly";

// The slot a mapping addresses, 0–255 (the Shift layer names the same control).
int baseSlot(std::int64_t id) {
    const auto slot = id % AppConfig::slotCount;
    return static_cast<int>(slot < 0 ? slot + AppConfig::slotCount : slot);
}

std::string_view profileKindText(MIDIMessage::Kind kind) {
    switch (kind) {
        case MIDIMessage::Kind::controlChange:
            return "CC";
        case MIDIMessage::Kind::noteOn:
            return "Note";
        case MIDIMessage::Kind::noteOff:
            return "Note off";
        case MIDIMessage::Kind::programChange:
            return "Program";
    }
    return "CC";
}

MessageKind keyKind(MIDIMessage::Kind kind) {
    switch (kind) {
        case MIDIMessage::Kind::controlChange:
            return MessageKind::cc;
        case MIDIMessage::Kind::noteOn:
        case MIDIMessage::Kind::noteOff:
            return MessageKind::note;
        case MIDIMessage::Kind::programChange:
            return MessageKind::program;
    }
    return MessageKind::cc;
}

bool sameChannelMessage(const ResolvedProfile::Message& candidate,
                        const ResolvedProfile::Message& key) {
    return !candidate.sysex && candidate.kind == key.kind && candidate.channel == key.channel &&
           candidate.number == key.number;
}

// Two-colour Novation LEDs take 0–3 per colour.
int novationLevel(int value) {
    if (value <= 0) return 0;
    return std::max(1, static_cast<int>(std::lround(value / 127.0 * 3)));
}

double relativeDelta(Encoding encoding, int value) {
    switch (encoding) {
        case Encoding::relativeTwos:
            return value < 64 ? value : value - 128;
        case Encoding::relativeOffset:
            return value - 64;
        case Encoding::relativeSigned:
            return value < 64 ? value : 64 - value;
        case Encoding::circular:
            break;
    }
    return 0;
}

// The palette of Midi Fighter lights as fractions of a turn.
constexpr std::array<double, 9> kMidiFighterHues{0.0,         30.0 / 360,  60.0 / 360,
                                                 90.0 / 360,  120.0 / 360, 180.0 / 360,
                                                 240.0 / 360, 270.0 / 360, 315.0 / 360};

}  // namespace

ProfileDriver::ProfileDriver(const ResolvedProfile& profile, int instance,
                             ProfileDriverServices services)
    : services_(services),
      original_(profile),
      separate_(profile),
      profile_(&separate_),
      lifetime_(std::make_shared<ProfileDriver*>(this)) {
    separate_.layout = profile.layout.numbered(instance);
    if (profile.profile.hardware == kLPD8Hardware) {
        hardware_ = std::make_shared<LPD8Hardware>(services_.scheduler);
    }
    if (profile.profile.pairs) {
        try {
            paired_.emplace(profile.profile, true);
            paired_->layout = paired_->layout.numbered(instance);
        } catch (const ResolvedProfile::Problem&) {
            paired_.reset();
        }
    }
    if (paired_ && services_.defaults.boolValue(defaultsKey(".paired")).value_or(false)) {
        profile_ = &*paired_;
    }
}

ProfileDriver::~ProfileDriver() = default;

std::string ProfileDriver::defaultsKey(std::string_view suffix) const {
    return kDefaultsPrefix + separate_.layout.shortName + std::string(suffix);
}

int ProfileDriver::slotOf(int bank, int control) {
    return (control / kControlsPerBlock) * kSlotsPerBlock + bank * kControlsPerBlock +
           control % kControlsPerBlock;
}

std::optional<ControllerDriver::PortMatcher> ProfileDriver::portMatches() const {
    std::vector<std::string> match;
    std::vector<std::string> ignore;
    for (const auto& rule : separate_.profile.match) match.push_back(text::foldingKey(rule));
    for (const auto& rule : separate_.profile.ignore.value_or(std::vector<std::string>{})) {
        ignore.push_back(text::foldingKey(rule));
    }
    return PortMatcher([match, ignore](const std::string& portName) {
        const std::string name = text::foldingKey(portName);
        const auto within = [&name](const std::string& rule) {
            return name.find(rule) != std::string::npos;
        };
        return std::any_of(match.begin(), match.end(), within) &&
               std::none_of(ignore.begin(), ignore.end(), within);
    });
}

std::unique_ptr<ControllerDriver> ProfileDriver::numbered(int n) const {
    return std::make_unique<ProfileDriver>(original_, n, services_);
}

void ProfileDriver::report(const ControllerEvent& event) {
    if (auto* h = host()) h->controllerDidSend(event);
}

// MARK: Starting and stopping

void ProfileDriver::start() {
    if (link_) return;
    link_ = services_.midi.link(profile_->layout.shortName, *portMatches());
    const auto remembered = services_.defaults.integerValue(defaultsKey(".midiDevice"));
    if (remembered && *remembered != 0) {
        link_->preferredDevice = static_cast<std::int32_t>(*remembered);
    }
    const std::weak_ptr<ProfileDriver*> alive = lifetime_;
    link_->onMessage = [alive](const MIDIMessage& message) {
        if (const auto driver = alive.lock()) (*driver)->receive(message);
    };
    if (hardware_) {
        const std::weak_ptr<LPD8Hardware> lpd8 = hardware_;
        link_->onSysEx = [lpd8](std::span<const std::uint8_t> payload) {
            if (const auto hardware = lpd8.lock()) hardware->received(payload);
        };
        const std::weak_ptr<MIDIDeviceLink> link = link_;
        hardware_->send = [link](std::span<const std::uint8_t> payload) {
            if (const auto l = link.lock()) l->sendSysEx(payload);
        };
    }
    link_->onConnectionChange = [alive](const MIDIConnectionState& state) {
        if (const auto driver = alive.lock()) (*driver)->handleConnectionChange(state);
    };

    // A MIDI engine that is already running bound the link when it was made, before the
    // remembered device and the callbacks were in place: bind again for the remembered device.
    if (services_.midi.isStarted() && link_->preferredDevice &&
        link_->device() != link_->preferredDevice) {
        services_.midi.rescanEndpoints();
    }
    if (link_->state() != reportedState_) {
        handleConnectionChange(link_->state());
    }
}

void ProfileDriver::stop() {
    sendAll(profile_->profile.release);
}

void ProfileDriver::handleConnectionChange(const MIDIConnectionState& state) {
    if (state.isConnected() && link_ && link_->device()) {
        services_.defaults.setInteger(defaultsKey(".midiDevice"), *link_->device());
    }
    if (state == reportedState_) return;
    reportedState_ = state;
    if (state.isConnected()) {
        sendAll(profile_->profile.connect);
        darkenPaletteLights();
    }
    report(ControllerEvent::ConnectionChanged{state});
    if (state.isConnected()) {
        shownLights_.clear();
        relightBankButtons();
        sendBankSelect();
    }
}

// MARK: Receiving

std::string_view ProfileDriver::describe(const MIDIMessage& message, TextBuffer& buffer) {
    return describeMessage(message, profileKindText(message.kind), buffer);
}

void ProfileDriver::receive(const MIDIMessage& message) {
    report(ControllerEvent::Message{describe(message, messageText_)});
    const Message key{keyKind(message.kind), static_cast<std::uint8_t>(message.channel & 0x0F),
                      message.number, std::nullopt};
    const bool pressed =
        message.kind == MIDIMessage::Kind::noteOn ||
        (message.kind == MIDIMessage::Kind::controlChange && message.value >= kProfilePressedValue);

    if (receiveShiftPress(key, message, pressed)) return;
    if (receiveBankSelect(key, pressed)) return;
    if (receiveBankButton(key, pressed)) return;
    receiveControl(key, message, pressed);
}

void ProfileDriver::changeBank(int bank) {
    if (bank == bank_) return;
    bank_ = bank;
    report(ControllerEvent::BankChanged{bank});
}

// The press of a message that was marked to swallow its release: the mark goes, and a release
// is dropped.
static bool isRelease(const MIDIMessage& message) {
    return message.value == 0 || message.kind == MIDIMessage::Kind::noteOff;
}

bool ProfileDriver::receiveShiftPress(const Message& key, const MIDIMessage& message,
                                      bool pressed) {
    const auto found = profile_->shiftLookup.find(key);
    if (found == profile_->shiftLookup.end()) return false;
    const auto& entries = found->second;
    const ResolvedProfile::ShiftLookupEntry* entry = nullptr;
    for (const auto& candidate : entries) {
        if (candidate.bank == bank_) {
            entry = &candidate;
            break;
        }
    }
    if (!entry && entries.size() == 1) entry = &entries.front();
    if (!entry) return false;

    changeBank(entry->bank);
    const int slot = slotOf(entry->bank, entry->control);
    const bool isProgram = key.kind == MessageKind::program;
    if (setShiftMode(true) && profile_->profile.modeChange == kSwitchOnly) {
        if (!isProgram) swallowRelease_ = key;
        return true;
    }
    // The release of the press that turned the Shift mode on goes with that press.
    if (swallowRelease_ == key) {
        swallowRelease_.reset();
        if (isRelease(message)) return true;
    }
    if (isProgram) {
        report(ControllerEvent::PushedShifted{slot, true});
        report(ControllerEvent::PushedShifted{slot, false});
    } else {
        report(ControllerEvent::PushedShifted{slot, pressed});
    }
    return true;
}

bool ProfileDriver::receiveBankSelect(const Message& key, bool pressed) {
    const auto& selects = profile_->bankSelects;
    for (std::size_t i = 0; i < selects.size(); ++i) {
        if (!sameChannelMessage(selects[i], key)) continue;
        if (key.kind == MessageKind::program || pressed) changeBank(static_cast<int>(i));
        return true;
    }
    return false;
}

bool ProfileDriver::receiveBankButton(const Message& key, bool pressed) {
    const auto& buttons = profile_->bankButtons;
    const auto found = std::find_if(buttons.begin(), buttons.end(), [&key](const Message& button) {
        return sameChannelMessage(button, key);
    });
    if (found == buttons.end()) return false;
    const auto index = static_cast<int>(found - buttons.begin());
    if (pressed && index < static_cast<int>(profile_->banks.size())) changeBank(index);
    relightBankButtons();
    return true;
}

void ProfileDriver::receiveControl(const Message& key, const MIDIMessage& message, bool pressed) {
    const auto found = profile_->lookup.find(key);
    if (found == profile_->lookup.end()) return;
    const auto& entries = found->second;
    const ResolvedProfile::LookupEntry* entry = nullptr;
    for (const auto& candidate : entries) {
        if (candidate.bank == bank_) {
            entry = &candidate;
            break;
        }
    }
    if (!entry && entries.size() == 1) entry = &entries.front();
    if (!entry) return;

    changeBank(entry->bank);
    const int slot = slotOf(entry->bank, entry->control);
    const Control& control = profile_->banks[static_cast<std::size_t>(entry->bank)]
                                            [static_cast<std::size_t>(entry->control)];
    if (!entry->isPress) {
        turn(slot, control, message.value);
        return;
    }
    if (!control.shiftPresses.empty() && setShiftMode(false) &&
        profile_->profile.modeChange == kSwitchOnly) {
        swallowRelease_ = key;
        return;
    }
    if (swallowRelease_ == key) {
        swallowRelease_.reset();
        if (isRelease(message)) return;
    }
    report(ControllerEvent::Pushed{slot, pressed});
}

void ProfileDriver::turn(int slot, const Control& control, std::uint8_t value) {
    if (!control.encoding) {
        report(ControllerEvent::Turned{slot, value});
        return;
    }
    double delta = 0;
    if (*control.encoding == Encoding::circular) {
        delta = circular_[slot].step(value, services_.clock.now());
    } else {
        delta = relativeDelta(*control.encoding, value);
    }
    if (delta == 0) return;
    if (auto* h = host()) {
        h->controllerDidSend(ControllerEvent::Stepped{slot, delta * h->config().knobSensitivity});
    }
}

bool ProfileDriver::setShiftMode(bool on) {
    if (inShiftMode_ == on) return false;
    inShiftMode_ = on;
    if (host()) report(ControllerEvent::DeviceShifted{shiftableSlots(), on});
    return true;
}

std::set<int> ProfileDriver::shiftableSlots() const {
    std::set<int> slots;
    for (std::size_t b = 0; b < profile_->banks.size(); ++b) {
        for (std::size_t c = 0; c < profile_->banks[b].size(); ++c) {
            slots.insert(slotOf(static_cast<int>(b), static_cast<int>(c)));
        }
    }
    return slots;
}

// MARK: Sending

void ProfileDriver::sendTemplate(const std::vector<int>& bytes, int value, int index,
                                 const std::array<std::uint8_t, 3>& color) {
    sysexBuffer_.clear();
    for (const int byte : bytes) {
        int out = byte;
        switch (byte) {
            case ResolvedProfile::kValuePlaceholder:
                out = value;
                break;
            case ResolvedProfile::kIndexPlaceholder:
                out = index;
                break;
            case ResolvedProfile::kRedPlaceholder:
                out = color[0];
                break;
            case ResolvedProfile::kGreenPlaceholder:
                out = color[1];
                break;
            case ResolvedProfile::kBluePlaceholder:
                out = color[2];
                break;
            default:
                break;
        }
        sysexBuffer_.push_back(static_cast<std::uint8_t>(out));
    }
    link_->sendSysEx(sysexBuffer_);
}

void ProfileDriver::send(const Message& message, std::uint8_t value) {
    if (!link_) return;
    if (message.sysex) {
        sendTemplate(*message.sysex, value, message.number, {});
        return;
    }
    switch (message.kind) {
        case MessageKind::note:
            link_->sendNoteOn(message.channel, message.number, value);
            break;
        case MessageKind::cc:
            link_->sendControlChange(message.channel, message.number, value);
            break;
        case MessageKind::program:
        case MessageKind::sysex:
            // The link sends no program changes; a bank select made of one is not echoed.
            break;
    }
}

void ProfileDriver::sendAll(const std::optional<std::vector<std::string>>& templates) {
    if (!templates || !link_) return;
    for (const auto& text : *templates) {
        std::vector<int> bytes;
        try {
            bytes = ResolvedProfile::sysexTemplate(text);
        } catch (const ResolvedProfile::Problem&) {
            continue;
        }
        sendTemplate(bytes, 0, 0, {});
    }
}

void ProfileDriver::relightBankButtons() {
    const auto& buttons = profile_->bankButtons;
    for (std::size_t j = 0; j < buttons.size(); ++j) {
        send(buttons[j], static_cast<int>(j) == bank_ ? kOn : kOff);
    }
}

void ProfileDriver::sendBankSelect() {
    if (bank_ < static_cast<int>(profile_->bankSelects.size())) {
        send(profile_->bankSelects[static_cast<std::size_t>(bank_)], kOn);
    }
}

void ProfileDriver::selectBank(int bank) {
    if (bank < 0 || bank >= static_cast<int>(profile_->banks.size())) return;
    bank_ = bank;
    shownLights_.clear();
    relightBankButtons();
    sendBankSelect();
}

// MARK: Rings and lights

const ResolvedProfile::Control* ProfileDriver::control(const EncoderMapping& mapping) const {
    const int slot = baseSlot(mapping.id);
    if ((slot % kSlotsPerBlock) / kControlsPerBlock != bank_) return nullptr;
    const auto index = static_cast<std::size_t>((slot / kSlotsPerBlock) * kControlsPerBlock +
                                                slot % kControlsPerBlock);
    const auto& controls = profile_->banks[static_cast<std::size_t>(bank_)];
    return index < controls.size() ? &controls[index] : nullptr;
}

void ProfileDriver::ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) {
    if (!isActive) return;
    const Control* c = control(mapping);
    if (!c || c->feedback != DeviceProfile::Feedback::ring) return;
    if (c->valueLight) {
        send(*c->valueLight, value);
    } else if (c->turn) {
        send(*c->turn, value);
    }
}

void ProfileDriver::writeLight(const Message& light, std::uint8_t value) {
    if (!link_) return;
    if (light.sysex) {
        sendTemplate(*light.sysex, value, light.number, {});
    } else {
        link_->sendNoteOn(light.channel, light.number, value & 0x7F);
    }
}

bool ProfileDriver::remember(int slot, const ShownLights& values) {
    auto [shown, isNew] = shownLights_.try_emplace(slot, values);
    if (!isNew) {
        if (shown->second == values) return false;
        shown->second = values;
    }
    return true;
}

void ProfileDriver::setLight(int slot, const Control& c, std::uint8_t value) {
    if (!remember(slot, ShownLights{{value, 0, 0}, 1})) return;
    for (const auto& light : c.lights) writeLight(light, value);
}

void ProfileDriver::setLights(int slot, const Control& c, int green, int red) {
    ShownLights values;
    if (c.lightColors == Colors::novation) {
        values = {
            {static_cast<std::uint8_t>(novationLevel(green) * 16 + novationLevel(red) + 12), 0, 0},
            1};
    } else if (c.lights.size() < 2) {
        values = {{static_cast<std::uint8_t>(green), 0, 0}, 1};
    } else {
        values = {{static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(red), 0}, 2};
    }
    if (!remember(slot, values)) return;
    const std::size_t count = std::min(values.count, c.lights.size());
    for (std::size_t i = 0; i < count; ++i) writeLight(c.lights[i], values.values[i]);
}

void ProfileDriver::setRGB(int slot, const Control& c, std::optional<double> hue,
                           double brightness) {
    const auto color = rgb(hue, brightness);
    if (!remember(slot, ShownLights{color, 3})) return;
    if (!link_) return;
    for (const auto& light : c.lights) {
        if (light.sysex) sendTemplate(*light.sysex, 0, light.number, color);
    }
}

std::optional<double> ProfileDriver::hueOf(std::optional<std::int64_t> color) {
    if (!color || *color < TwisterColorWheel::range.lowerBound ||
        *color > TwisterColorWheel::range.upperBound) {
        return std::nullopt;
    }
    return TwisterColorWheel::hue(static_cast<int>(*color));
}

std::array<std::uint8_t, 3> ProfileDriver::rgb(std::optional<double> hue, double brightness) {
    const double scale = brightness <= 0 ? 0 : std::min(brightness, 1.0) * 63;
    if (!hue) {
        const auto level = static_cast<std::uint8_t>(scale);
        return {level, level, level};
    }
    const auto c = TwisterColorWheel::fromHSV(*hue, 1, 1);
    return {static_cast<std::uint8_t>(std::lround(c.red * scale)),
            static_cast<std::uint8_t>(std::lround(c.green * scale)),
            static_cast<std::uint8_t>(std::lround(c.blue * scale))};
}

std::uint8_t ProfileDriver::midiFighterColor(std::optional<double> hue, bool bright) {
    double h = hue.value_or(2.0 / 3);
    h -= std::trunc(h);
    std::size_t best = 0;
    double bestDistance = 2;
    for (std::size_t i = 0; i < kMidiFighterHues.size(); ++i) {
        const double d = std::abs(h - kMidiFighterHues[i]);
        const double distance = std::min(d, 1 - d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(12 * best + 13 + (bright ? 2 : 8));
}

void ProfileDriver::switchLED(const EncoderMapping& mapping, std::uint8_t value) {
    const Control* c = control(mapping);
    if (!c || c->feedback != DeviceProfile::Feedback::led) return;
    if (c->lights.empty()) {
        if (!c->presses.empty()) send(c->presses.front(), value != 0 ? kOn : kOff);
        return;
    }
    const int slot = baseSlot(mapping.id);
    switchValues_[slot] = value;
    if (meterLevels_.contains(slot)) {
        showMeterLevel(mapping, slot, *c);
        return;
    }
    const auto onHue = hueOf(mapping.onColor);
    const auto valueHue = hueOf(value);
    if (c->lightColors == Colors::midiFighter) {
        if (value == 0) {
            const auto offHue = hueOf(mapping.offColor);
            setLight(slot, *c,
                     mapping.offColor == 0 ? kDarkPaletteValue
                                           : midiFighterColor(offHue ? offHue : onHue, false));
        } else {
            setLight(slot, *c, midiFighterColor(value == 127 ? onHue : valueHue, true));
        }
        return;
    }
    if (c->lightColors == Colors::rgb) {
        if (value == 0) {
            const auto offHue = hueOf(mapping.offColor);
            setRGB(slot, *c, offHue ? offHue : onHue, kRGBOffBrightness);
        } else {
            setRGB(slot, *c, value == 127 ? onHue : valueHue, 1.0);
        }
        return;
    }
    // Green and red LEDs.
    const int level = value == 0 ? kDimLevel : kFullLevel;
    const auto hue = valueHue ? valueHue : onHue;
    if (!hue || (c->lights.size() == 1 && !c->lightColors)) {
        setLights(slot, *c, level, 0);
        return;
    }
    const double h = *hue;
    if (h < 0.04 || h >= 0.92) {
        setLights(slot, *c, 0, level);
    } else if (h < 0.1) {
        setLights(slot, *c, static_cast<int>(0.45 * level), level);
    } else if (h < 0.2) {
        setLights(slot, *c, level, level);
    } else {
        setLights(slot, *c, level, 0);
    }
}

void ProfileDriver::dimSwitchLED(const EncoderMapping& mapping) {
    const Control* c = control(mapping);
    if (!c || c->feedback != DeviceProfile::Feedback::led) return;
    if (c->lights.empty()) {
        if (!c->presses.empty()) send(c->presses.front(), kOff);
        return;
    }
    const int slot = baseSlot(mapping.id);
    switchValues_[slot] = std::nullopt;
    if (meterLevels_.contains(slot)) {
        showMeterLevel(mapping, slot, *c);
    } else if (c->lightColors == Colors::midiFighter) {
        setLight(slot, *c, kDarkPaletteValue);
    } else if (c->lightColors == Colors::rgb) {
        setRGB(slot, *c, std::nullopt, 0);
    } else {
        setLights(slot, *c, 0, 0);
    }
}

void ProfileDriver::meterLevel(const EncoderMapping& mapping, std::optional<std::uint8_t> level) {
    const Control* c = control(mapping);
    if (!c) return;
    if (c->lights.size() < 2 && (!c->lightColors || c->lightColors == Colors::rgb)) return;
    const int slot = baseSlot(mapping.id);
    if (level) {
        meterLevels_[slot] = *level;
        showMeterLevel(mapping, slot, *c);
        return;
    }
    meterLevels_.erase(slot);
    const auto remembered = switchValues_.find(slot);
    if (remembered != switchValues_.end() && remembered->second) {
        switchLED(mapping, *remembered->second);
    } else {
        dimSwitchLED(mapping);
    }
}

void ProfileDriver::showMeterLevel(const EncoderMapping& mapping, int slot, const Control& c) {
    const double level = meterLevels_[slot] / 127.0;
    const bool isMidiFighter = c.lightColors == Colors::midiFighter;
    const auto* h = host();
    // The display is the slot's: a control on the Shift layer has a layer id beyond the slots.
    if (pushMutes(mapping) && h && h->controlDisplay(slot).isOn.value_or(false)) {
        if (isMidiFighter) {
            setLight(slot, c, midiFighterColor(0.0, false));
        } else {
            setLights(slot, c, 0, 64);
        }
        return;
    }
    if (isMidiFighter) {
        std::uint8_t value = kDarkPaletteValue;
        if (level >= 0.92) {
            value = midiFighterColor(0.0, true);
        } else if (level >= 0.82) {
            value = midiFighterColor(1.0 / 12, true);
        } else if (level >= 0.7) {
            value = midiFighterColor(1.0 / 6, true);
        } else if (level >= 0.4) {
            value = midiFighterColor(1.0 / 3, true);
        } else if (level >= 0.05) {
            value = midiFighterColor(1.0 / 3, false);
        }
        setLight(slot, c, value);
        return;
    }
    const double base = level * 107 + 20;
    const int green = static_cast<int>(base * std::clamp((1 - level) * 4, 0.0, 1.0));
    const int red = static_cast<int>(base * std::clamp((level - 0.3) / 0.4, 0.0, 1.0));
    setLights(slot, c, green, red);
}

void ProfileDriver::darkenPaletteLights() {
    for (const auto& bank : profile_->banks) {
        for (const auto& c : bank) {
            if (c.lightColors != Colors::midiFighter) continue;
            for (const auto& light : c.lights) writeLight(light, kDarkPaletteValue);
        }
    }
}

// MARK: Pairing

std::optional<std::string> ProfileDriver::pairingName() const {
    if (!paired_) return std::nullopt;
    const auto& pairs = *separate_.profile.pairs;
    if (pairs.name) return *pairs.name;
    return "Pair each " + ProfileLayout::lowercased(pairs.turns) + " with a " +
           ProfileLayout::lowercased(pairs.presses);
}

bool ProfileDriver::isPaired() const {
    return paired_ && profile_->layout == paired_->layout;
}

void ProfileDriver::setPaired(bool paired) {
    if (!paired_) return;
    services_.defaults.setBool(defaultsKey(".paired"), paired);
    profile_ = paired ? &*paired_ : &separate_;
}

}  // namespace veldrin
