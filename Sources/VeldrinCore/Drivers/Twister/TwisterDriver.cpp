#include "VeldrinCore/Drivers/Twister/TwisterDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/MessageText.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Midi/MIDIDeviceLink.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

namespace {

// Under the engine's log subsystem.
const Logger& twisterLog() {
    static const Logger logger("VeldrinCore", "twister");
    return logger;
}

// The Twister's animation channels, fixed on the device side: brightness of the switch LEDs
// on channel 3 and of the rings on channel 6.
constexpr std::int64_t kSwitchAnimationChannel = 3;
constexpr std::int64_t kRingAnimationChannel = 6;
// Brightness value 0 on an animation channel gives the LED back its normal brightness.
constexpr std::uint8_t kRestoreBrightness = 0;
// Velocity and value of the bank selection messages.
constexpr std::uint8_t kBankOn = 0x7F;
// Side-button numbers 0–3 on the system channel are the bank buttons.
constexpr int kBankButtonCount = 4;
// A control change of this value or more is a press.
constexpr std::uint8_t kTwisterPressedValue = 64;
constexpr int kTwisterControls = 16;

// A mapping's controller or note number as the wire can carry it.
std::uint8_t clampedNumber(std::int64_t number) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(number, 0, 127));
}

// The wire nibble of a 1-based channel; the link keeps its low four bits.
std::uint8_t channelNibble(std::int64_t channel) {
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(channel, 1, 256) - 1);
}

int slotOf(const EncoderMapping& mapping) {
    const auto slot = mapping.id % AppConfig::slotCount;
    return static_cast<int>(slot < 0 ? slot + AppConfig::slotCount : slot);
}

// Slots 0–63: the Twister's 16 controls in each of its 4 banks.
bool isTwisterSlot(const EncoderMapping& mapping) {
    const auto slot = slotOf(mapping);
    return (slot / AppConfig::encodersPerBank) * kTwisterControls + slot % kTwisterControls <
           kTwisterControls;
}

bool isNoteMode(PushMode mode) {
    return mode == PushMode::noteToggle || mode == PushMode::noteHold;
}

std::string_view twisterKindText(MIDIMessage::Kind kind) {
    switch (kind) {
        case MIDIMessage::Kind::controlChange:
            return "CC";
        case MIDIMessage::Kind::noteOn:
            return "Note On";
        case MIDIMessage::Kind::noteOff:
            return "Note Off";
        case MIDIMessage::Kind::programChange:
            return "Program Change";
    }
    return "CC";
}

// One event a received message causes, gathered before any is delivered.
struct RoutedEvent {
    enum class Kind : std::uint8_t { turned, turnedShifted, pushed, touched };
    Kind kind = Kind::turned;
    bool isOn = false;
    std::uint8_t raw = 0;
    int slot = 0;
};

}  // namespace

TwisterDriver::TwisterDriver(int instance, TwisterDriverServices services)
    : layout_(ControllerLayout::twister().numbered(instance)),
      services_(services),
      reader_(services.scheduler, services.clock,
              TwisterSettingsReader::Connection{[this] { return midi_.get(); },
                                                [this](const ControllerEvent& event) {
                                                    if (auto* h = host())
                                                        h->controllerDidSend(event);
                                                }}),
      lifetime_(std::make_shared<TwisterDriver*>(this)) {}

TwisterDriver::~TwisterDriver() = default;

std::optional<ControllerDriver::PortMatcher> TwisterDriver::portMatches() const {
    static const std::string needle = text::foldingKey("Twister");
    return PortMatcher([](const std::string& portName) {
        return text::foldingKey(portName).find(needle) != std::string::npos;
    });
}

std::unique_ptr<ControllerDriver> TwisterDriver::numbered(int n) const {
    return std::make_unique<TwisterDriver>(n, services_);
}

std::string TwisterDriver::rememberedDeviceKey() const {
    return "VeldrinCore.device." + layout_.shortName + ".midiDevice";
}

const AppConfig& TwisterDriver::config() const {
    if (const auto* h = host()) return h->config();
    // Without an engine, the main Twister's stored configuration, read without changing the
    // store; an unreadable one gives the factory configuration.
    storedConfig_ = AppConfig::defaultConfig();
    if (const auto document =
            services_.defaults.documentValue(std::string(AppConfig::twisterDefaultsKey))) {
        const Json json = parseJson(*document);
        if (json.is_object()) {
            if (auto stored = tryFromJson<AppConfig>(json)) storedConfig_ = std::move(*stored);
        }
    }
    return storedConfig_;
}

bool TwisterDriver::usesHardwareShift(const AppConfig& config) {
    const auto shift = config.hardwareShiftChannel;
    return shift >= 1 && shift <= 16 && shift != config.encoderChannel &&
           shift != config.pushChannel && shift != config.systemChannel;
}

// MARK: Starting

void TwisterDriver::start() {
    if (midi_) return;
    midi_ = services_.midi.link(layout_.shortName, *portMatches());
    const std::weak_ptr<TwisterDriver*> alive = lifetime_;

    midi_->onMessage = [alive](const MIDIMessage& message) {
        const auto driver = alive.lock();
        if (!driver) return;
        TwisterDriver& self = **driver;
        if (auto* h = self.host()) {
            h->controllerDidSend(ControllerEvent::Message{describe(message, self.messageText_)});
        }
        self.receive(message);
    };
    midi_->onSysEx = [alive](std::span<const std::uint8_t> bytes) {
        if (const auto driver = alive.lock()) (*driver)->receiveSysEx(bytes);
    };

    const auto remembered = services_.defaults.integerValue(rememberedDeviceKey());
    if (remembered && *remembered != 0) {
        midi_->preferredDevice = static_cast<std::int32_t>(*remembered);
    }
    midi_->onConnectionChange = [alive](const MIDIConnectionState& state) {
        if (const auto driver = alive.lock()) (*driver)->handleConnectionChange(state);
    };

    // A MIDI engine that is already running bound the link when it was made, before the
    // remembered device and the callbacks were in place: bind again for the remembered
    // device, and report a connection the callback never saw.
    if (services_.midi.isStarted() && midi_->preferredDevice &&
        midi_->device() != midi_->preferredDevice) {
        services_.midi.rescanEndpoints();
    }
    if (!connectionReported_ && midi_->state().isConnected()) {
        handleConnectionChange(midi_->state());
    }
}

void TwisterDriver::handleConnectionChange(const MIDIConnectionState& state) {
    connectionReported_ = true;
    if (state.isConnected() && midi_ && midi_->device()) {
        services_.defaults.setInteger(rememberedDeviceKey(), *midi_->device());
    }
    if (auto* h = host()) h->controllerDidSend(ControllerEvent::ConnectionChanged{state});
}

// MARK: Receiving

std::string_view TwisterDriver::describe(const MIDIMessage& message, TextBuffer& buffer) {
    return describeMessage(message, twisterKindText(message.kind), buffer);
}

void TwisterDriver::receive(const MIDIMessage& message) {
    ControllerDriverHost* h = host();
    if (!h || message.kind == MIDIMessage::Kind::programChange) return;

    const AppConfig& config = h->config();
    const std::int64_t ch = (message.channel & 0x0F) + 1;
    const int number = message.number;
    const bool isNote =
        message.kind == MIDIMessage::Kind::noteOn || message.kind == MIDIMessage::Kind::noteOff;
    const bool isPressed =
        message.kind == MIDIMessage::Kind::noteOn ||
        (message.kind == MIDIMessage::Kind::controlChange && message.value >= kTwisterPressedValue);
    const bool isBank = ch == config.systemChannel && number < kBankButtonCount;
    const bool isReserved = ch == config.encoderChannel || ch == config.pushChannel || isBank;

    if (h->handleShiftButton(
            ControllerButtonPress{static_cast<int>(ch), number, isNote, isPressed, isReserved})) {
        return;
    }
    h = host();
    if (!h) return;
    if (isBank) {
        if (isPressed) h->controllerDidSend(ControllerEvent::BankChanged{number});
        return;
    }

    // Every matching mapping gets its event. The events are gathered first and delivered
    // afterwards: an event may change the configuration, and the walk must not read mappings
    // that are replaced under it.
    const AppConfig& current = h->config();
    const bool isControlChange = message.kind == MIDIMessage::Kind::controlChange;
    const bool hardwareShift = usesHardwareShift(current);
    std::array<RoutedEvent, 2 * AppConfig::encodersPerBank> events;
    std::size_t count = 0;
    for (const EncoderMapping& m : current.mappings) {
        if (!isTwisterSlot(m) || count + 2 > events.size()) continue;
        const int slot = static_cast<int>(m.id);
        if (isControlChange) {
            const bool encoderMatches = clampedNumber(m.encoderCC) == number;
            if (ch == current.hardwareShiftChannel && hardwareShift && encoderMatches) {
                events[count++] = {RoutedEvent::Kind::turnedShifted, false, message.value, slot};
                continue;
            }
            if (ch == current.encoderChannel && encoderMatches) {
                events[count++] = {RoutedEvent::Kind::turned, false, message.value, slot};
            }
        }
        if (ch == current.pushChannel && clampedNumber(m.pushCC) == number) {
            const bool noteMode = isNoteMode(m.pushMode);
            if (isNote == noteMode) {
                const bool isOn = noteMode ? message.kind == MIDIMessage::Kind::noteOn
                                           : message.value >= kTwisterPressedValue;
                events[count++] = {RoutedEvent::Kind::pushed, isOn, 0, slot};
            } else {
                // A note where a CC is expected, or the other way round: the knob was touched
                // but its push is set up differently on the Twister.
                events[count++] = {RoutedEvent::Kind::touched, false, 0, slot};
            }
        }
    }

    for (std::size_t i = 0; i < count; ++i) {
        h = host();
        if (!h) return;
        const RoutedEvent& e = events[i];
        switch (e.kind) {
            case RoutedEvent::Kind::turned:
                h->controllerDidSend(ControllerEvent::Turned{e.slot, e.raw});
                break;
            case RoutedEvent::Kind::turnedShifted:
                h->controllerDidSend(ControllerEvent::TurnedShifted{e.slot, e.raw});
                break;
            case RoutedEvent::Kind::pushed:
                h->controllerDidSend(ControllerEvent::Pushed{e.slot, e.isOn});
                break;
            case RoutedEvent::Kind::touched:
                h->controllerDidSend(ControllerEvent::Touched{e.slot});
                break;
        }
    }
}

// MARK: Rings

void TwisterDriver::sendControlChange(std::int64_t channel, std::uint8_t number,
                                      std::uint8_t value) {
    if (midi_) midi_->sendControlChange(channelNibble(channel), number, value);
}

void TwisterDriver::ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) {
    const AppConfig& current = config();
    if (mapping.id >= AppConfig::slotCount && usesHardwareShift(current)) {
        ringOnShiftChannel(mapping, value);
    }
    if (isActive)
        sendControlChange(current.encoderChannel, clampedNumber(mapping.encoderCC), value);
}

void TwisterDriver::ringOnEncoderChannel(const EncoderMapping& mapping, std::uint8_t value) {
    sendControlChange(config().encoderChannel, clampedNumber(mapping.encoderCC), value);
}

void TwisterDriver::ringOnShiftChannel(const EncoderMapping& mapping, std::uint8_t value) {
    sendControlChange(config().hardwareShiftChannel, clampedNumber(mapping.encoderCC), value);
}

void TwisterDriver::setRingBrightness(const EncoderMapping& mapping, RingBrightness brightness) {
    const int slot = slotOf(mapping);
    if (brightness == RingBrightness::normal) {
        restoreRingBrightness(slot);
        return;
    }
    const std::uint8_t number = clampedNumber(mapping.encoderCC);
    if (const auto dimmed = dimmedRings_.find(slot);
        dimmed != dimmedRings_.end() && dimmed->second != number) {
        restoreRingBrightness(slot);
    }
    dimmedRings_[slot] = number;

    std::uint8_t level = kDarkestRingLevel;
    if (brightness == RingBrightness::dimmed) {
        // A third of the configured brightness on the Twister's 65–75 scale; halves round
        // away from zero.
        const auto b =
            static_cast<double>(std::clamp<std::int64_t>(config().indicatorBrightness, 0, 127));
        level =
            static_cast<std::uint8_t>(kDarkestRingLevel + std::lround(kRingLevelSpan * b / 127.0));
    }
    twisterLog().info("ring {} brightness {}", number, level);
    sendControlChange(kRingAnimationChannel, number, level);
}

void TwisterDriver::restoreRingBrightness(int slot) {
    const auto dimmed = dimmedRings_.find(slot);
    if (dimmed == dimmedRings_.end()) return;
    const std::uint8_t number = dimmed->second;
    dimmedRings_.erase(dimmed);
    twisterLog().info("ring {} brightness restored", number);
    sendControlChange(kRingAnimationChannel, number, kRestoreBrightness);
}

void TwisterDriver::resetRingBrightness(const EncoderMapping& mapping) {
    dimmedRings_.erase(slotOf(mapping));
    sendControlChange(kRingAnimationChannel, clampedNumber(mapping.encoderCC), kRestoreBrightness);
}

// MARK: Switch LEDs

void TwisterDriver::switchLED(const EncoderMapping& mapping, std::uint8_t value) {
    restoreSwitchBrightness(slotOf(mapping));
    sendControlChange(config().pushChannel, clampedNumber(mapping.pushCC), value);
}

void TwisterDriver::dimSwitchLED(const EncoderMapping& mapping) {
    const int slot = slotOf(mapping);
    const std::uint8_t number = clampedNumber(mapping.pushCC);
    if (const auto dimmed = dimmedSwitches_.find(slot);
        dimmed != dimmedSwitches_.end() && dimmed->second != number) {
        restoreSwitchBrightness(slot);
    }
    dimmedSwitches_[slot] = number;
    twisterLog().info("switch {} dimmed", number);
    sendControlChange(kSwitchAnimationChannel, number, kDimmedSwitchLevel);
}

void TwisterDriver::restoreSwitchBrightness(int slot) {
    const auto dimmed = dimmedSwitches_.find(slot);
    if (dimmed == dimmedSwitches_.end()) return;
    const std::uint8_t number = dimmed->second;
    dimmedSwitches_.erase(dimmed);
    twisterLog().info("switch {} brightness restored", number);
    sendControlChange(kSwitchAnimationChannel, number, kRestoreBrightness);
}

// MARK: Banks

void TwisterDriver::selectBank(int bank) {
    if (!midi_) return;
    const std::uint8_t nibble = channelNibble(config().systemChannel);
    const std::uint8_t number = clampedNumber(bank);
    midi_->sendNoteOn(nibble, number, kBankOn);
    midi_->sendControlChange(nibble, number, kBankOn);
}

// MARK: Settings

std::vector<TwisterProblem> TwisterDriver::problems(const TwisterSettings& settings) const {
    return TwisterSettingsReader::problems(settings, config());
}

}  // namespace veldrin
