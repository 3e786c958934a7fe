#include "VeldrinCore/Drivers/KompleteKontrol/KompleteKontrolDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/MessageText.h"
#include "VeldrinCore/Drivers/PushMutes.h"
#include "VeldrinCore/Drivers/ScreenText.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Midi/MIDIDeviceLink.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

// Everything the app sends to the keyboard goes out on channel 16 of the DAW port.
constexpr std::uint8_t kDawChannel16 = 15;
// The keyboard's MIDI mode sends on channel 1 of Port 1.
constexpr std::uint8_t kChannel1 = 0;

// CCs, app to keyboard.
constexpr std::uint8_t kHello = 0x01;  // value 3
constexpr std::uint8_t kHelloValue = 3;
constexpr std::uint8_t kGoodbye = 0x02;      // value 0
constexpr std::uint8_t kKnobValue = 0x50;    // + knob: the knob's value
constexpr std::uint8_t kSecondValue = 0x58;  // + knob: the second value's position
constexpr std::uint8_t kNoSecondPosition = 64;

// CCs, keyboard to app (channel 16, host mode only).
constexpr std::uint8_t kKnobTurn = 0x50;       // 0x50–0x57: signed steps of knob 0–7
constexpr std::uint8_t kSecondTurn = 0x58;     // 0x58–0x5F: signed steps of the second value
constexpr std::uint8_t kMoveSelection = 0x30;  // direction
constexpr std::uint8_t kMoveBank = 0x31;       // direction
constexpr std::uint8_t kNavigate = 0x34;       // direction; also 0x64 and 0x65
constexpr std::uint8_t kNavigateUpDown = 0x64;
constexpr std::uint8_t kNavigateLeftRight = 0x65;
constexpr std::uint8_t kKnobButton = 0x42;  // value: knob 0–7
constexpr std::uint8_t kMuteButton = 0x43;  // value: knob 0–7
constexpr std::uint8_t kSoloButton = 0x44;  // value: knob 0–7
constexpr std::uint8_t kShiftButton = 0x60;

// SysEx commands (byte 9 of the body).
constexpr std::uint8_t kKnobInUse = 0x40;
constexpr std::uint8_t kAnnounceDone = 0x41;
constexpr std::uint8_t kKnobSelected = 0x42;
constexpr std::uint8_t kMuteLight = 0x43;
constexpr std::uint8_t kSoloLight = 0x44;
constexpr std::uint8_t kValueText = 0x46;
constexpr std::uint8_t kSecondText = 0x47;
constexpr std::uint8_t kNameText = 0x48;
constexpr std::uint8_t kMeters = 0x49;
constexpr std::uint8_t kMetersValue = 2;
constexpr std::uint8_t kSilenced = 0x4A;

// 00 21 09: Native Instruments; 00 00 44 43 01: host integration; then a fixed 00.
constexpr std::array<std::uint8_t, 9> kHostIntegrationHeader{0x00, 0x21, 0x09, 0x00, 0x00,
                                                             0x44, 0x43, 0x01, 0x00};
constexpr std::size_t kMaxTextBytes = 32;

// Port 1 (MIDI mode), channel 1.
constexpr int kFirstModeKnob = 14;  // 14–29: absolute knob positions, 8 a bank
constexpr int kLastModeKnob = 29;
constexpr int kFirstModeButton = 112;  // 112–119: the buttons above the knobs
constexpr int kLastModeButton = 119;

// Steps: a lone single step after this long a rest is held back…
constexpr double kRestSeconds = 0.5;
// …and joins the next step only when that comes within this time.
constexpr double kHoldSeconds = 0.3;
// Knob steps and second-value steps arrive three to a detent.
constexpr double kStepsPerDetent = 3.0;
// One navigation press moves a wheel by one item.
constexpr double kWheelItemSteps = 5.0;

constexpr double kAnnounceAfterHello = 0.3;
constexpr double kAnnounceAfterChanges = 0.15;
constexpr double kMeterInterval = 0.05;

constexpr std::uint8_t kKontrolPressedValue = 64;

// A 7-bit two's-complement count: 64–127 stand for −64…−1.
int kontrolSignedSteps(std::uint8_t value) {
    return value >= 64 ? value - 128 : value;
}

// −1 for a value of 64 or more, else +1.
int direction(std::uint8_t value) {
    return value >= 64 ? -1 : 1;
}

// A meter level: 1 for silence, else 2…127.
std::uint8_t levelOf(double x) {
    if (!(x > 0)) return 1;  // also NaN
    return static_cast<std::uint8_t>(std::lround(std::min(x, 1.0) * 126.0) + 1);
}

std::uint8_t flag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

KompleteKontrolDriver::KompleteKontrolDriver(KompleteKontrolDriverServices services)
    : layout_(makeLayout()), services_(services), dawApps_(services.workspace) {
    meters_.fill(1);
    sysEx_.reserve(kHostIntegrationHeader.size() + 3 + kMaxTextBytes);
}

KompleteKontrolDriver::~KompleteKontrolDriver() {
    // The MIDI engine keeps the links; nothing of this driver may be called through them.
    for (auto* link : {daw_.get(), port_.get()}) {
        if (!link) continue;
        link->onMessage = nullptr;
        link->onConnectionChange = nullptr;
    }
}

ControllerLayout KompleteKontrolDriver::makeLayout() {
    ControllerLayout layout;
    layout.deviceName = "Komplete Kontrol S MK2";
    layout.shortName = "Komplete Kontrol";
    layout.bankCount = kBanks;
    layout.controlsPerBank = kKnobs;
    layout.columns = kKnobs;
    layout.controlKinds.assign(kKnobs, ControlKind::endlessKnob);
    layout.configKey = "VeldrinCore.config.kompleteKontrol.v1";
    layout.instance = 1;
    layout.presses = PressProfile{
        .press = "Button again, or Mute",
        .pressHelp =
            "Press the button above the knob's screen once to select the knob, again "
            "to press it. Or hold Mute and press the button (or press Mute for the "
            "selected knob).",
        .longPress = "Solo + button",
        .longPressHelp =
            "Hold Solo and press the button above the knob's screen (or press Solo for the "
            "selected knob). Without an action here, a UA Console channel is soloed, and "
            "anything else is pressed (so Solo stops a playing app, like Mute).",
        .doublePress = "Double press",
        .doublePressHelp =
            "Mute + button twice in quick succession. With this set, a single "
            "press acts a moment later.",
        .pushAndTurn = false,
        .switchLED = false,
    };
    layout.hasSecondDisplay = true;
    return layout;
}

// MARK: Ports

// The keyboard's own driver names the host-integration port "Komplete Kontrol DAW - 1"; on
// Linux it is the keyboard's second USB MIDI port, "KOMPLETE KONTROL S61 MK2 MIDI 2".
bool KompleteKontrolDriver::isDAWPortName(const std::string& name) {
    if (name.starts_with("Komplete Kontrol DAW")) return true;
    static const std::string keyboard = text::foldingKey("KOMPLETE KONTROL");
    static const std::string linuxPort = text::foldingKey(" MIDI 2");
    const std::string key = text::foldingKey(name);
    return key.find(keyboard) != std::string::npos && key.ends_with(linuxPort);
}

// "KOMPLETE KONTROL S61 MK2 Port 1"; on Linux the first USB MIDI port, "… MIDI 1".
bool KompleteKontrolDriver::isPort1Name(const std::string& name) {
    static const std::string keyboard = text::foldingKey("KOMPLETE KONTROL");
    const std::string key = text::foldingKey(name);
    if (key.find(keyboard) == std::string::npos) return false;
    return name.ends_with("Port 1") || key.ends_with(text::foldingKey(" MIDI 1"));
}

// MARK: Lifecycle

void KompleteKontrolDriver::start() {
    if (daw_) return;
    dawApps_.onChange = [this] { update(); };
    daw_ = services_.midi.link("Komplete Kontrol DAW", isDAWPortName);
    daw_->onMessage = [this](const MIDIMessage& message) { receiveFromDAWPort(message); };
    daw_->onConnectionChange = [this](const MIDIConnectionState&) { update(); };
    port_ = services_.midi.link("Komplete Kontrol Port 1", isPort1Name);
    port_->onMessage = [this](const MIDIMessage& message) { receiveFromPort1(message); };
    port_->onConnectionChange = [this](const MIDIConnectionState&) { update(); };
    update();
}

void KompleteKontrolDriver::stop() {
    if (!isHostMode_) return;
    sendControlChange(kGoodbye, 0);
    isHostMode_ = false;
}

// Enters or leaves host mode as the DAW port and the running DAWs say, and tells the engine.
void KompleteKontrolDriver::update() {
    const auto& runningDAW = dawApps_.runningDAW();
    MIDIConnectionState state;
    if (daw_ && daw_->state().isConnected()) {
        if (!runningDAW) {
            if (!isHostMode_) {
                isHostMode_ = true;
                sendControlChange(kHello, kHelloValue);
                scheduleAnnounce(kAnnounceAfterHello);
            }
            state = daw_->state();
        } else if (isHostMode_) {
            sendControlChange(kGoodbye, 0);
            isHostMode_ = false;
        }
    } else {
        // The port is gone: there is nobody to say goodbye to.
        isHostMode_ = false;
        if (!runningDAW && port_ && port_->state().isConnected()) state = port_->state();
    }

    if (runningDAW) {
        send(ControllerEvent::Note{"In use by " + *runningDAW});
    } else {
        send(ControllerEvent::Note{std::nullopt});
    }
    if (state != reportedState_) {
        reportedState_ = state;
        send(ControllerEvent::ConnectionChanged{std::move(state)});
    }
}

void KompleteKontrolDriver::scheduleAnnounce(double seconds) {
    announceTask_ = services_.scheduler.after(seconds, [this] { announce(); });
}

void KompleteKontrolDriver::controlsChanged() {
    scheduleAnnounce(kAnnounceAfterChanges);
}

// Writes the whole bank shown: meters reset, each knob's use, name, value, second value,
// value, lights and silence, the selection, then the end mark.
void KompleteKontrolDriver::announce() {
    ControllerDriverHost* h = host();
    if (!isHostMode_ || !h) return;
    meters_.fill(1);
    sendMeters();
    shownSeconds_.fill(std::nullopt);
    for (int k = 0; k < kKnobs; ++k) {
        const ControlDisplay d = h->controlDisplay(slotOfKnob(k));
        const auto index = static_cast<std::size_t>(k);
        if (d.mapping.kind == TargetKind::none || d.mapping.isLocked) {
            shownSeconds_[index].reset();
            shownMuted_[index].reset();
            shownSoloed_[index].reset();
            sendCommand(kKnobInUse, 0, k);
            continue;
        }
        sendCommand(kKnobInUse, 1, k);
        sendText(kNameText, k, d.name);
        if (d.valueText) {
            sendText(kValueText, k, *d.valueText);
        } else {
            sendText(kValueText, k, d.value ? percentText(*d.value) : std::string());
        }
        showSecond(k, d.second);
        sendControlChange(static_cast<std::uint8_t>(kKnobValue + k), d.value.value_or(0));
        showStates(k, d, true);
        sendCommand(kSilenced, flag(d.isSilenced), k);
    }
    for (int k = 0; k < kKnobs; ++k) sendCommand(kKnobSelected, flag(k == selected_), k);
    hasSelected_ = true;
    sendCommand(kAnnounceDone, 0, 0);
}

// MARK: Slots

int KompleteKontrolDriver::slotOfKnob(int knob) const {
    return static_cast<int>(AppConfig::slot(bank_, knob));
}

std::optional<int> KompleteKontrolDriver::shownKnobOfSlot(int slot) const {
    const int s = ((slot % AppConfig::slotCount) + AppConfig::slotCount) % AppConfig::slotCount;
    const int knob = ControllerLayout::controlIndex(s);
    if (ControllerLayout::bankOf(s) != bank_ || knob >= kKnobs) return std::nullopt;
    return knob;
}

std::optional<int> KompleteKontrolDriver::shownKnob(const EncoderMapping& mapping) const {
    return shownKnobOfSlot(static_cast<int>(mapping.id % AppConfig::slotCount));
}

// MARK: Feedback

void KompleteKontrolDriver::ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) {
    const auto knob = shownKnob(mapping);
    if (!isActive || !isHostMode_ || !knob) return;
    sendControlChange(static_cast<std::uint8_t>(kKnobValue + *knob), value);
    if (!valueTexts_.contains(mapping.id)) sendText(kValueText, *knob, percentText(value));
}

void KompleteKontrolDriver::setRingBrightness(const EncoderMapping& mapping,
                                              RingBrightness brightness) {
    const auto knob = shownKnob(mapping);
    if (!isHostMode_ || !knob || brightness == RingBrightness::dark) return;
    sendCommand(kSilenced, flag(brightness == RingBrightness::dimmed), *knob);
}

void KompleteKontrolDriver::switchLED(const EncoderMapping& mapping, std::uint8_t) {
    showMuteState(mapping);
}

void KompleteKontrolDriver::dimSwitchLED(const EncoderMapping& mapping) {
    showMuteState(mapping);
}

void KompleteKontrolDriver::selectBank(int bank) {
    if (bank < 0 || bank >= kBanks || bank == bank_) return;
    bank_ = bank;
    announce();
}

void KompleteKontrolDriver::valueText(const EncoderMapping& mapping,
                                      const std::optional<std::string>& text, bool isActive) {
    if (text) {
        valueTexts_[mapping.id] = *text;
    } else {
        valueTexts_.erase(mapping.id);
    }
    const auto knob = shownKnob(mapping);
    if (!isActive || !isHostMode_ || !knob) return;
    if (text) {
        sendText(kValueText, *knob, *text);
        return;
    }
    std::string shown;
    if (const auto* h = host()) {
        if (const auto value = h->controlDisplay(slotOfKnob(*knob)).value) {
            shown = percentText(*value);
        }
    }
    sendText(kValueText, *knob, shown);
}

void KompleteKontrolDriver::secondValue(int slot, const std::optional<SecondValue>& value) {
    const auto knob = shownKnobOfSlot(slot);
    if (!isHostMode_ || !knob) return;
    showSecond(*knob, value);
}

void KompleteKontrolDriver::showSecond(int knob, const std::optional<SecondValue>& value) {
    auto& shown = shownSeconds_[static_cast<std::size_t>(knob)];
    if (shown && *shown == value) return;
    shown = value;
    sendControlChange(static_cast<std::uint8_t>(kSecondValue + knob),
                      value ? value->position : kNoSecondPosition);
    sendText(kSecondText, knob, value ? std::string_view(value->text) : std::string_view());
}

// The Mute light shows a control whose press mutes and that is on; the Solo light any other
// control that is on, or one that alerts.
void KompleteKontrolDriver::showStates(int knob, const ControlDisplay& display, bool force) {
    const bool isOn = display.isOn.value_or(false);
    const bool mutes = pushMutes(display.mapping);
    const bool muted = isOn && mutes;
    const bool soloed = display.isAlerting || (isOn && !mutes);
    const auto index = static_cast<std::size_t>(knob);
    if (force || shownMuted_[index] != muted) {
        shownMuted_[index] = muted;
        sendCommand(kMuteLight, flag(muted), knob);
    }
    if (force || shownSoloed_[index] != soloed) {
        shownSoloed_[index] = soloed;
        sendCommand(kSoloLight, flag(soloed), knob);
    }
}

void KompleteKontrolDriver::showMuteState(const EncoderMapping& mapping) {
    const auto knob = shownKnob(mapping);
    const auto* h = host();
    if (!isHostMode_ || !knob || !h) return;
    showStates(*knob, h->controlDisplay(slotOfKnob(*knob)), false);
}

// Meters are kept per knob and sent together, at most once every 0.05 s.
void KompleteKontrolDriver::meter(int slot, double left, double right) {
    const auto knob = shownKnobOfSlot(slot);
    if (!isHostMode_ || !knob) return;
    const auto at = static_cast<std::size_t>(2 * *knob);
    const std::uint8_t l = levelOf(left);
    const std::uint8_t r = levelOf(right);
    if (meters_[at] == l && meters_[at + 1] == r) return;
    meters_[at] = l;
    meters_[at + 1] = r;
    if (meterFlush_.isActive()) return;
    meterFlush_ = services_.scheduler.after(kMeterInterval, [this] { flushMeters(); });
}

void KompleteKontrolDriver::flushMeters() {
    meterFlush_.reset();
    if (isHostMode_) sendMeters();
}

// MARK: Input from the DAW port

void KompleteKontrolDriver::receiveFromDAWPort(const MIDIMessage& message) {
    if (!isHostMode_ || message.kind != MIDIMessage::Kind::controlChange ||
        message.channel != kDawChannel16) {
        return;
    }
    send(ControllerEvent::Message{describeMessage(message, "CC", messageText_)});

    const int number = message.number;
    const std::uint8_t value = message.value;
    if (number >= kKnobTurn && number < kKnobTurn + kKnobs) {
        const int knob = number - kKnobTurn;
        if (const auto steps = settledSteps(knob, kontrolSignedSteps(value))) {
            send(ControllerEvent::Stepped{slotOfKnob(knob),
                                          *steps / kStepsPerDetent * knobSensitivity()});
        }
    } else if (number >= kSecondTurn && number < kSecondTurn + kKnobs) {
        send(ControllerEvent::SteppedSecond{
            slotOfKnob(number - kSecondTurn),
            kontrolSignedSteps(value) / kStepsPerDetent * knobSensitivity()});
    } else if (number == kMoveSelection) {
        select(std::clamp(selected_ + direction(value), 0, kKnobs - 1));
    } else if (number == kMoveBank) {
        changeBank(direction(value));
    } else if (number == kNavigate || number == kNavigateUpDown || number == kNavigateLeftRight) {
        stepSelected(direction(value));
    } else if (number == kKnobButton) {
        if (value < kKnobs) knobButton(value);
    } else if (number == kMuteButton) {
        if (value < kKnobs) press(slotOfKnob(value));
    } else if (number == kSoloButton) {
        if (value < kKnobs) send(ControllerEvent::SoloPressed{slotOfKnob(value)});
    } else if (number == kShiftButton) {
        const auto* h = host();
        if (const auto wheel = h ? h->openWheelID() : std::nullopt) {
            press(*wheel % AppConfig::slotCount);
        } else {
            send(ControllerEvent::ToggleShift{});
        }
    }
}

// A lone single step after a rest is held back: a knob barely touched sends one step, and
// only a second step in the same direction soon after moves the control.
std::optional<int> KompleteKontrolDriver::settledSteps(int knob, int delta) {
    const double now = services_.clock.now();
    const auto index = static_cast<std::size_t>(knob);
    auto& last = lastTick_[index];
    auto& held = heldTick_[index];
    if (!held && last && now - *last < kRestSeconds) {
        last = now;
        return delta;
    }
    const auto previous = std::exchange(held, std::nullopt);
    if (previous && now - previous->at < kHoldSeconds && (previous->delta > 0) == (delta > 0)) {
        last = now;
        return delta + previous->delta;
    }
    last = now;
    if (std::abs(delta) < 2) {
        held = HeldStep{now, delta};
        return std::nullopt;
    }
    return delta;
}

void KompleteKontrolDriver::select(int knob) {
    const int previous = std::exchange(selected_, knob);
    hasSelected_ = true;
    if (previous != knob) sendCommand(kKnobSelected, 0, previous);
    sendCommand(kKnobSelected, 1, knob);
    send(ControllerEvent::Touched{slotOfKnob(knob)});
}

void KompleteKontrolDriver::press(int slot) {
    send(ControllerEvent::Pushed{slot, true});
    send(ControllerEvent::Pushed{slot, false});
}

// A first press of a knob's button selects the knob, a second press pushes it; an open wheel
// on that knob takes the press.
void KompleteKontrolDriver::knobButton(int knob) {
    const int slot = slotOfKnob(knob);
    const auto* h = host();
    if (const auto wheel = h ? h->openWheelID() : std::nullopt;
        wheel && *wheel % AppConfig::slotCount == slot) {
        press(slot);
    } else if (hasSelected_ && selected_ == knob) {
        press(slot);
    } else {
        select(knob);
    }
}

// The navigation keys step the open wheel, else the selected knob's control; a wheel moves
// one item a press.
void KompleteKontrolDriver::stepSelected(double delta) {
    const auto* h = host();
    if (!h) return;
    int slot = slotOfKnob(selected_);
    if (const auto wheel = h->openWheelID()) slot = static_cast<int>(*wheel % AppConfig::slotCount);
    if (h->controlDisplay(slot).mapping.isWheel()) {
        delta = delta * kWheelItemSteps / wheelSensitivity();
    }
    send(ControllerEvent::Stepped{slot, delta});
}

void KompleteKontrolDriver::changeBank(int direction) {
    const int bank = std::clamp(bank_ + direction, 0, kBanks - 1);
    if (bank == bank_) return;
    bank_ = bank;
    announce();
    send(ControllerEvent::BankChanged{bank});
}

// MARK: Input from Port 1

void KompleteKontrolDriver::receiveFromPort1(const MIDIMessage& message) {
    if (message.kind != MIDIMessage::Kind::controlChange || message.channel != kChannel1) return;
    const int number = message.number;
    if (number >= kFirstModeKnob && number <= kLastModeKnob) {
        send(ControllerEvent::Message{describeMessage(message, "CC", messageText_)});
        const int bank = (number - kFirstModeKnob) / kKnobs;
        if (bank != bank_ && bank < kBanks) {
            bank_ = bank;
            send(ControllerEvent::BankChanged{bank});
        }
        const auto previous = midiModePositions_.find(number);
        if (previous != midiModePositions_.end() && previous->second != message.value) {
            const int knob = (number - kFirstModeKnob) % kKnobs;
            const int moved = int(message.value) - int(previous->second);
            send(ControllerEvent::Stepped{slotOfKnob(knob), moved * knobSensitivity()});
        }
        midiModePositions_[number] = message.value;
    } else if (number >= kFirstModeButton && number <= kLastModeButton) {
        send(ControllerEvent::Message{describeMessage(message, "CC", messageText_)});
        send(ControllerEvent::Pushed{slotOfKnob(number - kFirstModeButton),
                                     message.value >= kKontrolPressedValue});
    }
}

// MARK: Sending

void KompleteKontrolDriver::send(const ControllerEvent& event) {
    if (auto* h = host()) h->controllerDidSend(event);
}

double KompleteKontrolDriver::knobSensitivity() const {
    const auto* h = host();
    return h ? h->config().knobSensitivity : 1.0;
}

double KompleteKontrolDriver::wheelSensitivity() const {
    const auto* h = host();
    return h ? h->config().wheelSensitivity : 1.0;
}

void KompleteKontrolDriver::sendControlChange(std::uint8_t number, std::uint8_t value) {
    if (daw_) daw_->sendControlChange(kDawChannel16, number, value);
}

// Header, 00, command, value, knob index, then text or levels.
void KompleteKontrolDriver::sendBody(std::uint8_t command, std::uint8_t value, int knob,
                                     std::span<const std::uint8_t> payload) {
    if (!daw_) return;
    sysEx_.assign(kHostIntegrationHeader.begin(), kHostIntegrationHeader.end());
    sysEx_.push_back(command);
    sysEx_.push_back(value);
    sysEx_.push_back(static_cast<std::uint8_t>(knob));
    sysEx_.insert(sysEx_.end(), payload.begin(), payload.end());
    daw_->sendSysEx(sysEx_);
}

void KompleteKontrolDriver::sendCommand(std::uint8_t command, std::uint8_t value, int knob) {
    sendBody(command, value, knob, {});
}

void KompleteKontrolDriver::sendText(std::uint8_t command, int knob, std::string_view text) {
    if (!daw_) return;
    const std::string ascii = screenText(text, kMaxTextBytes);
    sendBody(command, 0, knob, {reinterpret_cast<const std::uint8_t*>(ascii.data()), ascii.size()});
}

void KompleteKontrolDriver::sendMeters() {
    sendBody(kMeters, kMetersValue, 0, meters_);
}

}  // namespace veldrin
