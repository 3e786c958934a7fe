#include "VeldrinCore/Drivers/SLMkIII/SLMkIIIDriver.h"

#include <algorithm>
#include <cmath>

#include "VeldrinCore/Drivers/ControllerDriverHost.h"
#include "VeldrinCore/Drivers/MessageText.h"
#include "VeldrinCore/Drivers/ScreenText.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"
#include "VeldrinCore/Foundation/Text.h"
#include "VeldrinCore/Midi/MIDIDeviceLink.h"
#include "VeldrinCore/Midi/MidiEngine.h"
#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

namespace {

// Everything goes both ways on channel 16 of the InControl port.
constexpr std::uint8_t kInControlChannel16 = 15;

// 00 20 29: Novation; 02 0A 01: the SL MkIII.
constexpr std::array<std::uint8_t, 6> kNovationHeader{0x00, 0x20, 0x29, 0x02, 0x0A, 0x01};
// Commands after the header.
constexpr std::array<std::uint8_t, 2> kTakeScreens{0x01, 0x01};
constexpr std::array<std::uint8_t, 2> kReleaseScreens{0x01, 0x00};
constexpr std::uint8_t kScreenProperties = 0x02;
constexpr std::uint8_t kSetLED = 0x03;
// Property kinds, and the LED's kind of colour.
constexpr std::uint8_t kTextProperty = 0x01;
constexpr std::uint8_t kColorProperty = 0x04;
constexpr std::uint8_t kSolidLED = 0x01;
constexpr std::size_t kScreenTextLength = 9;

// Screen property ids on columns 0–7; column 8 is the screen at the right.
constexpr int kEncoderName = 0;
constexpr int kEncoderValue = 1;
constexpr int kFaderName = 2;
constexpr int kFaderValue = 3;
constexpr int kEncoderColor = 0;
constexpr int kEncoderColor2 = 1;
constexpr int kFaderColor = 2;
constexpr int kInfoColumn = 8;
constexpr int kInfoBank = 0;
constexpr int kInfoProduct = 2;
constexpr int kInfoProduct2 = 3;

// Input CCs.
constexpr int kEncoderTurn = 21;   // 21–28: the encoders' signed steps; also their value CCs
constexpr int kFaderMove = 41;     // 41–48
constexpr int kEncoderPress = 51;  // 51–58
constexpr int kFaderButton = 67;   // 67–74
constexpr int kBankDown = 81;
constexpr int kBankDownToo = 102;
constexpr int kBankUp = 82;
constexpr int kBankUpToo = 103;
constexpr int kShift = 91;
// Pad notes: 96–103 are pads 0–7, 112–119 pads 8–15.
constexpr int kFirstPadRow = 96;
constexpr int kSecondPadRow = 112;
constexpr int kPadsPerRow = 8;

// LED numbers.
constexpr int kEncoderLED = 4;  // + encoder
constexpr int kFaderLED = 20;   // + fader
constexpr int kPadLED = 38;     // + pad

constexpr std::uint8_t kSLPressedValue = 64;
constexpr double kRefreshDelay = 0.15;
// An unlit control shows its colour at this fraction.
constexpr double kOffBrightness = 0.12;
constexpr SLMkIIIDriver::RGB kGrey{90, 90, 90};
constexpr SLMkIIIDriver::RGB kBlack{0, 0, 0};

constexpr std::array<SLMkIIIDriver::Button, 22> kButtons{{
    {59, 12, "Button 1", 680 + 58.6 * 0, 93, 48, 18, std::nullopt},
    {60, 13, "Button 2", 680 + 58.6 * 1, 93, 48, 18, std::nullopt},
    {61, 14, "Button 3", 680 + 58.6 * 2, 93, 48, 18, std::nullopt},
    {62, 15, "Button 4", 680 + 58.6 * 3, 93, 48, 18, std::nullopt},
    {63, 16, "Button 5", 680 + 58.6 * 4, 93, 48, 18, std::nullopt},
    {64, 17, "Button 6", 680 + 58.6 * 5, 93, 48, 18, std::nullopt},
    {65, 18, "Button 7", 680 + 58.6 * 6, 93, 48, 18, std::nullopt},
    {66, 19, "Button 8", 680 + 58.6 * 7, 93, 48, 18, std::nullopt},
    {83, 3, "Scene 1", 558, 228, 40, 40, "round"},
    {84, 2, "Scene 2", 558, 287, 40, 40, "round"},
    {85, 0, "Pads Up", 18, 228, 40, 40, "triangleUp"},
    {86, 1, "Pads Down", 18, 287, 40, 40, "triangleDown"},
    {87, 28, "Buttons Up", 1155, 92, 46, 20, "triangleUp"},
    {88, 29, "Buttons Down", 1155, 122, 46, 20, "triangleDown"},
    {89, 64, "Grid", 15, 194, 46, 18, "wide"},
    {90, 65, "Options", 555, 194, 46, 18, "wide"},
    {112, 33, "Rewind", 1168, 287, 40, 40, "small"},
    {113, 34, "Fast Forward", 1218, 287, 40, 40, "small"},
    {114, 35, "Stop", 1268, 287, 40, 40, "small"},
    {115, 36, "Play", 1318, 287, 40, 40, "small"},
    {116, 37, "Loop", 1368, 287, 40, 40, "small"},
    {117, 32, "Record", 1418, 287, 40, 40, "small"},
}};
static_assert(SLMkIIIDriver::kFirstButton + kButtons.size() == 54);

std::uint8_t byte7(int value) {
    return static_cast<std::uint8_t>(value & 0x7F);
}

// A 7-bit two's-complement count: 64–127 stand for −64…−1.
int slSignedSteps(std::uint8_t value) {
    return value >= 64 ? value - 128 : value;
}

// A control is shown when it has a target and is not locked.
bool isShown(const EncoderMapping& mapping) {
    return mapping.kind != TargetKind::none && !mapping.isLocked;
}

Place place(double x, double y, double width, double height,
            std::optional<std::string_view> shape = std::nullopt) {
    Place p{x, y, width, height, "vertical", std::nullopt, std::nullopt};
    if (shape) p.shape = std::string(*shape);
    return p;
}

}  // namespace

// MARK: Colours

SLMkIIIDriver::RGB SLMkIIIDriver::RGB::fromHue(double hue) {
    const auto c = TwisterColorWheel::fromHSV(hue, 1, 1);
    return {static_cast<int>(c.red * 127), static_cast<int>(c.green * 127),
            static_cast<int>(c.blue * 127)};
}

SLMkIIIDriver::RGB SLMkIIIDriver::RGB::scaled(double factor) const {
    return {static_cast<int>(red * factor), static_cast<int>(green * factor),
            static_cast<int>(blue * factor)};
}

SLMkIIIDriver::RGB SLMkIIIDriver::color(const EncoderMapping& mapping) {
    const auto on = mapping.onColor;
    if (on && *on >= TwisterColorWheel::range.lowerBound &&
        *on <= TwisterColorWheel::range.upperBound) {
        return RGB::fromHue(TwisterColorWheel::hue(static_cast<int>(*on)));
    }
    return kGrey;
}

// MARK: Layout

std::span<const SLMkIIIDriver::Button> SLMkIIIDriver::buttons() {
    return kButtons;
}

ControllerLayout SLMkIIIDriver::makeLayout() {
    ControllerLayout layout;
    layout.deviceName = "Novation SL MkIII";
    layout.shortName = "SL MkIII";
    layout.bankCount = kBanks;
    layout.controlsPerBank = kFirstButton + static_cast<int>(kButtons.size());
    layout.columns = 8;
    layout.configKey = "VeldrinCore.config.slMkIII.v1";
    layout.instance = 1;
    layout.presses = PressProfile::buttons();
    layout.hasSecondDisplay = false;

    std::vector<std::string> labels;
    std::vector<Place> places;
    Face face{1470, 335, 14, {}};
    for (int i = 0; i < kEncoders; ++i) {
        layout.controlKinds.push_back(ControlKind::endlessKnob);
        labels.push_back("Knob " + std::to_string(i + 1));
        places.push_back(place(81 + 58.9 * i, 8, 44, 44));
        face.screens.push_back(place(76 + 58.9 * i, 85, 54, 75));
    }
    for (int i = 0; i < kFaders; ++i) {
        layout.controlKinds.push_back(ControlKind::fader);
        labels.push_back("Fader " + std::to_string(i + 1));
        places.push_back(place(694 + 58.6 * i, 195, 22, 135));
    }
    for (int p = 0; p < kPads; ++p) {
        layout.controlKinds.push_back(ControlKind::pad);
        labels.push_back("Pad " + std::to_string(p + 1));
        places.push_back(place(80 + 58.9 * (p % 8), 225 + 59 * (p / 8), 46, 46));
    }
    for (const Button& button : kButtons) {
        layout.controlKinds.push_back(ControlKind::pad);
        labels.emplace_back(button.label);
        places.push_back(place(button.x, button.y, button.width, button.height, button.shape));
    }
    layout.labels = std::move(labels);
    layout.face = std::move(face);
    layout.places = std::move(places);
    return layout;
}

// MARK: Lifecycle

SLMkIIIDriver::SLMkIIIDriver(SLMkIIIDriverServices services)
    : layout_(makeLayout()), services_(services), dawApps_(services.workspace) {}

SLMkIIIDriver::~SLMkIIIDriver() {
    // The MIDI engine keeps the link; nothing of this driver may be called through it.
    if (link_) {
        link_->onMessage = nullptr;
        link_->onConnectionChange = nullptr;
    }
}

bool SLMkIIIDriver::isInControlPortName(const std::string& name) {
    static const std::string model = text::foldingKey("SL MkIII");
    static const std::string inControl = text::foldingKey("InControl");
    static const std::string linuxPort = text::foldingKey(" MIDI 2");
    const std::string key = text::foldingKey(name);
    if (key.find(model) == std::string::npos) return false;
    return key.find(inControl) != std::string::npos || key.ends_with(linuxPort);
}

void SLMkIIIDriver::start() {
    if (link_) return;
    dawApps_.onChange = [this] { update(); };
    link_ = services_.midi.link("SL MkIII", isInControlPortName);
    link_->onMessage = [this](const MIDIMessage& message) { receive(message); };
    link_->onConnectionChange = [this](const MIDIConnectionState&) { update(); };
    update();
}

void SLMkIIIDriver::stop() {
    if (!isActive_) return;
    sendSysEx(kReleaseScreens);
    isActive_ = false;
}

// Takes the surface when the InControl port is there and no DAW runs, gives it back when a DAW
// starts, and tells the engine.
void SLMkIIIDriver::update() {
    const auto& runningDAW = dawApps_.runningDAW();
    if (link_ && link_->state().isConnected()) {
        if (!runningDAW && !isActive_) {
            isActive_ = true;
            refreshAll();
        } else if (runningDAW && isActive_) {
            sendSysEx(kReleaseScreens);
            isActive_ = false;
        }
    } else {
        isActive_ = false;
    }

    if (runningDAW) {
        send(ControllerEvent::Note{"In use by " + *runningDAW});
    } else {
        send(ControllerEvent::Note{std::nullopt});
    }
    MIDIConnectionState state = isActive_ && link_ ? link_->state() : MIDIConnectionState();
    if (state != reportedState_) {
        reportedState_ = state;
        send(ControllerEvent::ConnectionChanged{std::move(state)});
    }
}

// MARK: Slots

int SLMkIIIDriver::slotOf(int control) const {
    return static_cast<int>(AppConfig::slot(bank_, control));
}

std::optional<int> SLMkIIIDriver::shownControl(const EncoderMapping& mapping) const {
    const int slot = static_cast<int>(mapping.id % AppConfig::slotCount);
    if (!isActive_ || ControllerLayout::bankOf(slot) != bank_) return std::nullopt;
    const int control = ControllerLayout::controlIndex(slot);
    if (control >= layout_.controlsPerBank) return std::nullopt;
    return control;
}

std::optional<int> SLMkIIIDriver::led(const EncoderMapping& mapping) const {
    const auto control = shownControl(mapping);
    if (!control) return std::nullopt;
    const int c = *control;
    if (c >= kFirstButton) return kButtons[static_cast<std::size_t>(c - kFirstButton)].led;
    if (c >= kFirstPad) return kPadLED + c - kFirstPad;
    if (c >= kEncoders) return kFaderLED + c - kEncoders;
    return kEncoderLED + c;
}

// MARK: Refresh

std::string SLMkIIIDriver::shownValueText(const ControlDisplay& display) const {
    if (display.valueText) return *display.valueText;
    if (display.value) return percentText(*display.value);
    return {};
}

// Takes the screens and writes the whole bank: per column the encoder's and fader's names,
// values and colours, the encoder's value and both LEDs; then the pads' and buttons' LEDs, the
// bank on the right-hand screen, and all screen properties in one message.
void SLMkIIIDriver::refreshAll() {
    ControllerDriverHost* h = host();
    if (!isActive_ || !h) return;
    sendSysEx(kTakeScreens);

    auto ledColor = [](const ControlDisplay& display) {
        if (!isShown(display.mapping)) return kBlack;
        return color(display.mapping).scaled(display.isOn.value_or(false) ? 1.0 : kOffBrightness);
    };
    properties_.assign(1, kScreenProperties);
    for (int c = 0; c < kEncoders; ++c) {
        const ControlDisplay encoder = h->controlDisplay(slotOf(c));
        const ControlDisplay fader = h->controlDisplay(slotOf(kEncoders + c));
        const bool encoderShown = isShown(encoder.mapping);
        const bool faderShown = isShown(fader.mapping);
        appendText(c, kEncoderName, encoderShown ? encoder.name : std::string());
        appendText(c, kEncoderValue, encoderShown ? shownValueText(encoder) : std::string());
        appendText(c, kFaderName, faderShown ? fader.name : std::string());
        appendText(c, kFaderValue, faderShown ? shownValueText(fader) : std::string());
        const RGB encoderColor = encoderShown ? color(encoder.mapping) : kBlack;
        appendColor(c, kEncoderColor, encoderColor);
        appendColor(c, kEncoderColor2, encoderColor);
        appendColor(c, kFaderColor, faderShown ? color(fader.mapping) : kBlack);
        if (link_) {
            link_->sendControlChange(kInControlChannel16,
                                     static_cast<std::uint8_t>(kEncoderTurn + c),
                                     encoder.value.value_or(0));
        }
        sendLED(kEncoderLED + c, ledColor(encoder));
        sendLED(kFaderLED + c, ledColor(fader));
    }
    for (int p = 0; p < kPads; ++p) {
        sendLED(kPadLED + p, ledColor(h->controlDisplay(slotOf(kFirstPad + p))));
    }
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        const int control = kFirstButton + static_cast<int>(i);
        sendLED(kButtons[i].led, ledColor(h->controlDisplay(slotOf(control))));
    }
    appendText(kInfoColumn, kInfoBank, "Bank " + std::to_string(bank_ + 1));
    appendText(kInfoColumn, kInfoProduct, "Veldrin");
    appendText(kInfoColumn, kInfoProduct2, "");
    sendSysEx(properties_);
}

void SLMkIIIDriver::controlsChanged() {
    refreshTask_ = services_.scheduler.after(kRefreshDelay, [this] { refreshAll(); });
}

void SLMkIIIDriver::selectBank(int bank) {
    if (bank < 0 || bank >= layout_.bankCount || bank == bank_) return;
    bank_ = bank;
    refreshAll();
}

void SLMkIIIDriver::changeBank(int delta) {
    const int bank = std::clamp(bank_ + delta, 0, layout_.bankCount - 1);
    if (bank == bank_) return;
    bank_ = bank;
    refreshAll();
    send(ControllerEvent::BankChanged{bank});
}

// MARK: Feedback

void SLMkIIIDriver::ring(const EncoderMapping& mapping, std::uint8_t value, bool isActive) {
    const auto control = shownControl(mapping);
    if (!isActive || !control || *control >= kEncoders + kFaders) return;
    const bool isEncoder = *control < kEncoders;
    if (isEncoder && link_) {
        link_->sendControlChange(kInControlChannel16,
                                 static_cast<std::uint8_t>(kEncoderTurn + *control), value);
    }
    if (!valueTexts_.contains(mapping.id)) {
        sendScreenText(*control % kEncoders, isEncoder ? kEncoderValue : kFaderValue,
                       percentText(value));
    }
}

void SLMkIIIDriver::valueText(const EncoderMapping& mapping, const std::optional<std::string>& text,
                              bool isActive) {
    if (text) {
        valueTexts_[mapping.id] = *text;
    } else {
        valueTexts_.erase(mapping.id);
    }
    const auto control = shownControl(mapping);
    if (!isActive || !control || *control >= kEncoders + kFaders) return;
    std::string shown;
    if (text) {
        shown = *text;
    } else if (const auto* h = host()) {
        if (const auto value = h->controlDisplay(slotOf(*control)).value) {
            shown = percentText(*value);
        }
    }
    sendScreenText(*control % kEncoders, *control < kEncoders ? kEncoderValue : kFaderValue, shown);
}

// 127 lights the control in its colour, 0 dims it, and any other value is a colour of the
// Twister's colour wheel.
void SLMkIIIDriver::switchLED(const EncoderMapping& mapping, std::uint8_t value) {
    const auto number = led(mapping);
    if (!number) return;
    RGB shown;
    if (value == 127) {
        shown = color(mapping);
    } else if (value == 0) {
        shown = color(mapping).scaled(kOffBrightness);
    } else {
        shown = RGB::fromHue(TwisterColorWheel::hue(std::clamp<int>(value, 1, 126)));
    }
    sendLED(*number, shown);
}

void SLMkIIIDriver::dimSwitchLED(const EncoderMapping& mapping) {
    if (const auto number = led(mapping)) sendLED(*number, kBlack);
}

// MARK: Input

void SLMkIIIDriver::receive(const MIDIMessage& message) {
    if (!isActive_ || message.channel != kInControlChannel16) return;
    const bool isControlChange = message.kind == MIDIMessage::Kind::controlChange;
    const bool isNote =
        message.kind == MIDIMessage::Kind::noteOn || message.kind == MIDIMessage::Kind::noteOff;
    if (!isControlChange && !isNote) return;
    send(ControllerEvent::Message{
        describeMessage(message, isControlChange ? "CC" : "Note", messageText_)});

    const int n = message.number;
    const std::uint8_t value = message.value;
    if (isNote) {
        int pad = -1;
        if (n >= kFirstPadRow && n < kFirstPadRow + kPadsPerRow) pad = n - kFirstPadRow;
        if (n >= kSecondPadRow && n < kSecondPadRow + kPadsPerRow) {
            pad = kPadsPerRow + n - kSecondPadRow;
        }
        if (pad >= 0) {
            const bool isOn = message.kind == MIDIMessage::Kind::noteOn && value > 0;
            send(ControllerEvent::Pushed{slotOf(kFirstPad + pad), isOn});
        }
        return;
    }

    const bool pressed = value >= kSLPressedValue;
    if (n >= kEncoderTurn && n < kEncoderTurn + kEncoders) {
        const auto* h = host();
        const double sensitivity = h ? h->config().knobSensitivity : 1.0;
        send(
            ControllerEvent::Stepped{slotOf(n - kEncoderTurn), slSignedSteps(value) * sensitivity});
    } else if (n >= kFaderMove && n < kFaderMove + kFaders) {
        send(ControllerEvent::Turned{slotOf(kEncoders + n - kFaderMove), value});
    } else if (n >= kEncoderPress && n < kEncoderPress + kEncoders) {
        send(ControllerEvent::Pushed{slotOf(n - kEncoderPress), pressed});
    } else if (n >= kFaderButton && n < kFaderButton + kFaders) {
        send(ControllerEvent::Pushed{slotOf(kEncoders + n - kFaderButton), pressed});
    } else if (n == kBankDown || n == kBankDownToo) {
        if (pressed) changeBank(-1);
    } else if (n == kBankUp || n == kBankUpToo) {
        if (pressed) changeBank(1);
    } else if (n == kShift) {
        if (pressed) send(ControllerEvent::ToggleShift{});
    } else {
        for (std::size_t i = 0; i < kButtons.size(); ++i) {
            if (kButtons[i].cc != n) continue;
            send(ControllerEvent::Pushed{slotOf(kFirstButton + static_cast<int>(i)), pressed});
            break;
        }
    }
}

// MARK: Sending

void SLMkIIIDriver::send(const ControllerEvent& event) {
    if (auto* h = host()) h->controllerDidSend(event);
}

void SLMkIIIDriver::sendSysEx(std::span<const std::uint8_t> afterHeader) {
    if (!link_) return;
    sysEx_.assign(kNovationHeader.begin(), kNovationHeader.end());
    sysEx_.insert(sysEx_.end(), afterHeader.begin(), afterHeader.end());
    link_->sendSysEx(sysEx_);
}

// 03, LED, 01 (solid), red, green, blue.
void SLMkIIIDriver::sendLED(int number, RGB color) {
    const std::array<std::uint8_t, 6> body{kSetLED,          byte7(number),      kSolidLED,
                                           byte7(color.red), byte7(color.green), byte7(color.blue)};
    sendSysEx(body);
}

// One properties message with one text.
void SLMkIIIDriver::sendScreenText(int column, int id, std::string_view text) {
    properties_.assign(1, kScreenProperties);
    appendText(column, id, text);
    sendSysEx(properties_);
}

// Column, 01, id, up to 9 ASCII characters, 00.
void SLMkIIIDriver::appendText(int column, int id, std::string_view text) {
    const std::string ascii = screenText(text, kScreenTextLength);
    properties_.insert(properties_.end(), {byte7(column), kTextProperty, byte7(id)});
    properties_.insert(properties_.end(), ascii.begin(), ascii.end());
    properties_.push_back(0x00);
}

// Column, 04, id, red, green, blue.
void SLMkIIIDriver::appendColor(int column, int id, RGB color) {
    properties_.insert(properties_.end(),
                       {byte7(column), kColorProperty, byte7(id), byte7(color.red),
                        byte7(color.green), byte7(color.blue)});
}

}  // namespace veldrin
