#include "Veldrin/UI/Models/Dashboard/KnobCard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/EngineFixture.h"
#include "VeldrinCore/Drivers/Twister/TwisterColorWheel.h"

namespace veldrin::knob_card_tests {
namespace {

EncoderMapping assigned(int id, TargetKind kind = TargetKind::systemVolume) {
    EncoderMapping mapping = EncoderMapping::factoryDefault(id % 256);
    mapping.id = id;
    mapping.kind = kind;
    return mapping;
}

KnobCardInputs card(EncoderMapping mapping) {
    KnobCardInputs in;
    in.mapping = std::move(mapping);
    in.displayedLabel = "Vocals · Mute";
    in.automaticLabel = "System Volume";
    return in;
}

KnobCardInputs freeCard(int id = 0) {
    EncoderMapping mapping = EncoderMapping::factoryDefault(id % 256);
    mapping.id = id;
    return card(mapping);
}

TEST(KnobCard, TheSwitchStateFollowsLockKindIndicatorModeAndTheEngine) {
    struct Case {
        const char* name;
        bool locked;
        TargetKind kind;
        IndicatorMode mode;
        std::optional<bool> indicator;
        std::optional<bool> state;
    };
    const auto none = TargetKind::none;
    const auto volume = TargetKind::systemVolume;
    const std::vector<Case> cases{
        {"locked keeps on", true, none, IndicatorMode::inverted, true, true},
        {"locked keeps unknown", true, none, IndicatorMode::state, std::nullopt, std::nullopt},
        {"unassigned", false, none, IndicatorMode::state, true, std::nullopt},
        {"twister mode", false, volume, IndicatorMode::twister, true, std::nullopt},
        {"unknown", false, volume, IndicatorMode::state, std::nullopt, std::nullopt},
        {"state on", false, volume, IndicatorMode::state, true, true},
        {"inverted on", false, volume, IndicatorMode::inverted, true, false},
        {"inverted off", false, volume, IndicatorMode::inverted, false, true},
    };
    for (const auto& c : cases) {
        KnobCardInputs in = card(assigned(3, c.kind));
        in.mapping.isLocked = c.locked;
        in.mapping.indicator = c.mode;
        in.indicator = c.indicator;
        const KnobCard knob(in);
        EXPECT_EQ(knob.switchLEDState(), c.state) << c.name;
        EXPECT_EQ(knob.isFree(), c.kind == none && !c.locked) << c.name;
    }
}

TEST(KnobCard, StoredColoursOutsideTheHuesCountAsAbsent) {
    KnobCardInputs in = card(assigned(3));
    EXPECT_EQ(KnobCard(in).storedOff(), std::nullopt);
    in.twisterColors = KnobCardInputs::StoredColors{0, 127};
    EXPECT_EQ(KnobCard(in).storedOff(), std::nullopt);
    EXPECT_EQ(KnobCard(in).storedOn(), std::nullopt);
    in.twisterColors = KnobCardInputs::StoredColors{1, 126};
    EXPECT_EQ(KnobCard(in).storedOff(), 1);
    EXPECT_EQ(KnobCard(in).storedOn(), 126);
}

TEST(KnobCard, TheCurrentLEDColourTakesTheFirstColourThereIs) {
    using C = KnobCard::LEDColor;
    struct Case {
        const char* name;
        std::optional<bool> indicator;
        std::optional<double> led;
        std::optional<std::int64_t> mappingOff, mappingOn;
        std::optional<KnobCardInputs::StoredColors> stored;
        std::optional<C> expected;
    };
    const KnobCardInputs::StoredColors stored{20, 30};
    const std::vector<Case> cases{
        {"lit: the live colour", true, 0.5, 5, 64, stored, C{TwisterColorWheel::value(0.5), true}},
        {"lit: the mapping's on colour", true, std::nullopt, 5, 64, stored, C{64, true}},
        {"lit: the stored on colour", true, std::nullopt, 5, std::nullopt, stored, C{30, true}},
        {"lit without an on colour: the off colour", true, std::nullopt, 5, std::nullopt,
         std::nullopt, C{5, false}},
        {"unlit: the mapping's off colour", false, 0.5, 5, 64, stored, C{5, false}},
        {"unlit: the stored off colour", false, 0.5, std::nullopt, 64, stored, C{20, false}},
        {"unlit: the mapping's on colour", false, std::nullopt, std::nullopt, 64, std::nullopt,
         C{64, true}},
        {"unknown: the stored on colour", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         KnobCardInputs::StoredColors{0, 30}, C{30, true}},
        {"no colour at all", false, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"a dark off colour", false, std::nullopt, 0, 64, std::nullopt, C{0, false}},
    };
    for (const auto& c : cases) {
        KnobCardInputs in = card(assigned(3));
        in.indicator = c.indicator;
        in.ledColor = c.led;
        in.mapping.offColor = c.mappingOff;
        in.mapping.onColor = c.mappingOn;
        in.twisterColors = c.stored;
        EXPECT_EQ(KnobCard(in).currentLEDColor(), c.expected) << c.name;
    }
}

TEST(KnobCard, TheRingIsHandedTheCardsStateAndColours) {
    KnobCardInputs in = card(assigned(3));
    in.value = 64;
    in.isValueKnown = true;
    in.indicator = true;
    in.ledColor = 0.25;
    in.mapping.offColor = 0;
    in.twisterColors = KnobCardInputs::StoredColors{20, 30};
    in.mapping.ringStyle = RingStyle::spread;
    in.isBlinkDark = true;
    in.padShape = "wide";
    in.knobStyle = "pot";
    const LEDRingView ring = KnobCard(in).ringView();
    EXPECT_EQ(ring.value, 64);
    EXPECT_TRUE(ring.isValueKnown);
    EXPECT_EQ(ring.switchLED, true);
    EXPECT_EQ(ring.switchColor, DrawColor::led(0.25));
    EXPECT_EQ(ring.offColor, DrawColor::twister(0));  // dark: transparent, not the stored 20
    EXPECT_EQ(ring.offColor->opacity, 0);
    EXPECT_EQ(ring.onColor, DrawColor::twister(30));
    EXPECT_FALSE(ring.isDimmed);
    EXPECT_EQ(ring.style, RingStyle::spread);
    EXPECT_TRUE(ring.isBlinkDark);
    EXPECT_EQ(ring.padShape, "wide");
    EXPECT_EQ(ring.knobStyle, "pot");
    EXPECT_FALSE(ring.fillsPlace);

    // A wheel shows no value on its ring, while its screen and cap still do.
    KnobCardInputs wheel = card(assigned(3, TargetKind::wheel));
    wheel.value = 64;
    wheel.isValueKnown = true;
    const KnobCard wheelCard(wheel);
    EXPECT_FALSE(wheelCard.ringView().isValueKnown);
    const auto screen = wheelCard.screenView({});
    EXPECT_EQ(screen.screen.value, 64 / 127.0);
    EXPECT_EQ(screen.cap.value, 64 / 127.0);

    KnobCardInputs free = freeCard();
    free.faceSize = KnobCardInputs::Size{80, 80};
    EXPECT_TRUE(KnobCard(free).ringView().isDimmed);
    EXPECT_TRUE(KnobCard(free).ringView().fillsPlace);
}

TEST(KnobCard, AScreenShowsNameValueSwitchBarAndCap) {
    KnobCardInputs in = card(assigned(3));
    in.value = 127;
    in.isValueKnown = true;
    in.indicator = true;
    in.mapping.onColor = 64;
    in.isTouched = true;
    const auto lit = KnobCard(in).screenView({"-3 dB", 0.6});
    EXPECT_EQ(lit.switchBar, DrawColor::twister(64));
    EXPECT_EQ(lit.screen.name, "System Volume");
    EXPECT_EQ(lit.screen.text, "-3 dB");
    EXPECT_EQ(lit.screen.value, 1.0);
    EXPECT_EQ(lit.screen.color, DrawColor::twister(64));
    EXPECT_TRUE(lit.screen.isOn);
    EXPECT_EQ(lit.screen.meter, 0.6);
    EXPECT_TRUE(lit.cap.glows);

    in.mapping.name = "Main";
    in.indicator = false;
    const auto off = KnobCard(in).screenView({});
    EXPECT_EQ(off.screen.name, "Main");
    EXPECT_EQ(off.switchBar, DrawColor::gray(0.2));
    EXPECT_FALSE(off.screen.isOn);

    // The Twister's own indicator mode leaves the state unknown: the screen counts as on.
    in.mapping.indicator = IndicatorMode::twister;
    EXPECT_TRUE(KnobCard(in).screenView({}).screen.isOn);

    KnobCardInputs locked = card(assigned(3, TargetKind::none));
    locked.mapping.isLocked = true;
    locked.indicator = true;
    EXPECT_EQ(KnobCard(locked).screenView({}).switchBar, DrawColor::gray(0.2));
    EXPECT_EQ(KnobCard(freeCard()).screenView({}).screen.name, "");
}

TEST(KnobCard, GridOpacityAndTooltip) {
    struct Case {
        const char* name;
        bool free, silenced;
        std::optional<std::string> reason;
        double opacity;
        std::string tooltip;
    };
    const std::vector<Case> cases{
        {"plain", false, false, std::nullopt, 1.0, "CC 5 · push CC 5"},
        {"free and silenced", true, true, std::nullopt, 0.35,
         "Silenced by another channel's solo (not muted) · CC 5 · push CC 5"},
        {"silenced", false, true, std::nullopt, 0.5,
         "Silenced by another channel's solo (not muted) · CC 5 · push CC 5"},
        {"silenced and inactive", false, true, "Not in Live's set", 0.5,
         "Silenced by another channel's solo (not muted) · Not in Live's set · CC 5 · push CC 5"},
    };
    for (const auto& c : cases) {
        KnobCardInputs in = c.free ? freeCard(5) : card(assigned(5));
        in.isSilenced = c.silenced;
        in.inactiveReason = c.reason;
        const auto content = KnobCard(in).cardContent();
        EXPECT_EQ(content.opacity, c.opacity) << c.name;
        EXPECT_EQ(content.tooltip, c.tooltip) << c.name;
    }
    KnobCardInputs notes = card(assigned(5));
    notes.mapping.pushMode = PushMode::noteToggle;
    EXPECT_EQ(KnobCard(notes).cardContent().tooltip, "CC 5 · push note 5");

    const auto ring = KnobCard(card(assigned(5))).cardContent();
    EXPECT_EQ(ring.width, 64);
    EXPECT_EQ(ring.height, 64);
    EXPECT_EQ(ring.tagRowOpacity, 1);
    EXPECT_FALSE(ring.showsShiftMark);
    KnobCardInputs screen = card(assigned(5));
    screen.screen = KnobScreen{};
    screen.hasShiftLayer = true;
    const auto screenContent = KnobCard(screen).cardContent();
    EXPECT_EQ(screenContent.width, std::nullopt);
    EXPECT_EQ(screenContent.height, 128);
    EXPECT_EQ(screenContent.horizontalPadding, 6);
    EXPECT_EQ(screenContent.tagRowOpacity, 0);  // kept in place, hidden
    EXPECT_TRUE(screenContent.showsShiftMark);
    EXPECT_TRUE(KnobCard(card(assigned(259))).cardContent().showsShiftMark);
}

TEST(KnobCard, TheNumberTagCountsWithinTheBank) {
    for (const auto& [id, text] : std::vector<std::pair<int, std::string>>{
             {0, "1"}, {15, "16"}, {16, "1"}, {64, "17"}, {259, "4"}}) {
        EXPECT_EQ(KnobCard(freeCard(id)).numberTag().text, text) << id;
    }
    KnobCardInputs tagged = freeCard(3);
    tagged.number = "A4";
    EXPECT_EQ(KnobCard(tagged).numberTag().text, "A4");
}

TEST(KnobCard, TheNumberTagWearsTheSwitchLEDsColour) {
    using Shape = KnobCard::NumberTag::Shape;
    KnobCardInputs plain = card(assigned(3));
    const auto none = KnobCard(plain).numberTag();
    EXPECT_EQ(none.shape, Shape::none);
    EXPECT_EQ(none.textColor, DrawColor::secondary());
    EXPECT_EQ(none.tooltip, std::nullopt);

    KnobCardInputs dark = card(assigned(3));
    dark.mapping.offColor = 0;
    const auto outlined = KnobCard(dark).numberTag();
    EXPECT_EQ(outlined.shape, Shape::outline);
    EXPECT_EQ(outlined.shapeColor, DrawColor::secondary(0.5));
    EXPECT_EQ(outlined.tooltip, "Off: the switch LED is dark while unlit");
    dark.mapping.offColor.reset();
    dark.mapping.onColor = 0;
    dark.indicator = true;
    EXPECT_EQ(KnobCard(dark).numberTag().tooltip, "Off: the switch LED is dark while lit");

    KnobCardInputs yellow = card(assigned(3));
    yellow.mapping.onColor = 64;
    yellow.indicator = true;
    const auto filled = KnobCard(yellow).numberTag();
    EXPECT_EQ(filled.shape, Shape::capsule);
    EXPECT_EQ(filled.shapeColor, DrawColor::twister(64));
    EXPECT_EQ(filled.textColor, DrawColor::black(0.75));
    EXPECT_EQ(filled.opacity, 1);
    EXPECT_EQ(filled.tooltip, "Yellow (64): the switch LED's on color");

    // Switch lit, no colour for it anywhere: the off colour shows, named as such.
    KnobCardInputs fallback = card(assigned(3));
    fallback.indicator = true;
    fallback.mapping.offColor = 5;
    EXPECT_EQ(KnobCard(fallback).numberTag().tooltip, "Blue (5): the switch LED's off color");

    KnobCardInputs blue = freeCard(3);
    blue.mapping.onColor = 1;
    const auto freeTag = KnobCard(blue).numberTag();
    EXPECT_EQ(freeTag.textColor, DrawColor::white());
    EXPECT_EQ(freeTag.opacity, 0.35);
}

TEST(KnobCard, TheShiftMarkTellsWhichLayerIsShown) {
    const auto main = KnobCard(card(assigned(3))).shiftMark();
    EXPECT_EQ(main.symbol, "shift");
    EXPECT_EQ(main.color, DrawColor::secondary());
    EXPECT_EQ(main.tooltip, "This knob has a Shift layer");
    const auto shift = KnobCard(card(assigned(259))).shiftMark();
    EXPECT_EQ(shift.symbol, "shift.fill");
    EXPECT_EQ(shift.color, DrawColor::accent());
    EXPECT_EQ(shift.tooltip, "Showing this knob's Shift layer");
}

TEST(KnobCard, FaceControlsAreRoomyOrLabelledByTheirSize) {
    using Body = KnobCard::FaceControl::Body;
    struct Case {
        const char* name;
        bool pad, fader, horizontal;
        std::string shape;
        std::optional<int> segments;
        double w, h;
        Body body;
        bool labelled;
    };
    const std::vector<Case> cases{
        {"knob 72 × 72", false, false, false, "square", {}, 72, 72, Body::roomy, false},
        {"knob 71 × 100", false, false, false, "square", {}, 71, 100, Body::control, true},
        {"knob 44 × 60", false, false, false, "square", {}, 44, 60, Body::control, true},
        {"knob 43 × 60", false, false, false, "square", {}, 43, 60, Body::control, false},
        {"pad 80 × 76", true, false, false, "square", {}, 80, 76, Body::roomy, false},
        {"pad 79 × 200", true, false, false, "square", {}, 79, 200, Body::control, true},
        {"square pad 44 wide", true, false, false, "square", {}, 44, 60, Body::control, false},
        {"square pad 45 wide", true, false, false, "square", {}, 45, 60, Body::control, true},
        {"wide pad 40 wide", true, false, false, "wide", {}, 40, 20, Body::control, false},
        {"wide pad 41 × 16", true, false, false, "wide", {}, 41, 16, Body::control, true},
        {"round pad", true, false, false, "round", {}, 60, 60, Body::control, false},
        {"vertical fader 80 high", false, true, false, "square", {}, 20, 80, Body::fader, false},
        {"vertical fader 81 high", false, true, false, "square", {}, 20, 81, Body::fader, true},
        {"vertical fader 13 wide", false, true, false, "square", {}, 13, 200, Body::fader, false},
        {"vertical segments", false, true, false, "square", 8, 20, 200, Body::fader, false},
        {"big fader is not roomy", false, true, false, "square", {}, 100, 200, Body::fader, true},
        {"horizontal fader 60 wide", false, true, true, "square", {}, 60, 20, Body::fader, false},
        {"horizontal fader 61 wide", false, true, true, "square", {}, 61, 20, Body::fader, true},
        {"horizontal segments", false, true, true, "square", 8, 61, 20, Body::fader, true},
    };
    for (const auto& c : cases) {
        KnobCardInputs in = card(assigned(3));
        in.isPad = c.pad;
        in.isFader = c.fader;
        in.isHorizontal = c.horizontal;
        in.padShape = c.shape;
        in.segments = c.segments;
        const auto face = KnobCard(in).faceControl(c.w, c.h);
        EXPECT_EQ(face.body, c.body) << c.name;
        EXPECT_EQ(face.label.has_value(), c.labelled) << c.name;
        EXPECT_EQ(face.fader.has_value(), c.body == Body::fader) << c.name;
    }
}

TEST(KnobCard, FaceLabelsTextsColoursAndSizes) {
    using Placement = KnobCard::FaceLabel::Placement;
    const auto freeFace = KnobCard(freeCard()).faceControl(50, 50);
    EXPECT_EQ(freeFace.labelText, "Unassigned");
    EXPECT_EQ(freeFace.label->color, DrawColor::secondary());
    EXPECT_EQ(freeFace.opacity, 0.45);
    EXPECT_EQ(freeFace.tooltip, "Not assigned · double-click to set it up");
    EXPECT_DOUBLE_EQ(freeFace.label->size, 8.5);  // 0.15 × 50 = 7.5, raised to 8.5
    EXPECT_EQ(freeFace.label->placement, Placement::underKnob);

    KnobCardInputs locked = card(assigned(3, TargetKind::none));
    locked.mapping.isLocked = true;
    EXPECT_EQ(KnobCard(locked).faceControl(50, 50).labelText, "Locked");
    locked.mapping.name = "Used by the mixer";
    const auto lockedFace = KnobCard(locked).faceControl(50, 50);
    EXPECT_EQ(lockedFace.labelText, "Used by the mixer");
    EXPECT_EQ(lockedFace.opacity, 1);
    EXPECT_EQ(lockedFace.label->color, DrawColor::primary());

    KnobCardInputs pad = card(assigned(3));
    pad.isPad = true;
    pad.indicator = true;
    pad.valueText = "On";
    const auto padFace = KnobCard(pad).faceControl(60, 60);
    EXPECT_EQ(padFace.label->text, "Vocals · Mute");
    EXPECT_EQ(padFace.label->color, DrawColor::black(0.8));
    EXPECT_EQ(padFace.label->lines, 2);
    EXPECT_DOUBLE_EQ(padFace.label->size, 9.5);
    ASSERT_TRUE(padFace.padValue.has_value());
    EXPECT_EQ(padFace.padValue->text, "On");
    EXPECT_EQ(padFace.padValue->color, DrawColor::black(0.6));

    KnobCardInputs fader = card(assigned(3));
    fader.isFader = true;
    fader.value = 127;
    fader.isValueKnown = true;
    fader.segments = 4;
    fader.mapping.onColor = 43;
    const auto faderFace = KnobCard(fader).faceControl(20, 200);
    EXPECT_EQ(faderFace.fader->level, 1.0);
    EXPECT_EQ(faderFace.fader->segments, 4);
    EXPECT_EQ(faderFace.fader->color, DrawColor::twister(43));
    fader.isHorizontal = true;
    EXPECT_DOUBLE_EQ(KnobCard(fader).faceControl(200, 20).label->size, 9.5);
}

TEST(KnobCard, FaceTooltipsEndWithTheValue) {
    struct Case {
        int value;
        const char* ending;
    };
    for (const Case& c : {Case{64, " · 50%"}, Case{1, " · 1%"}, Case{127, " · 100%"}}) {
        KnobCardInputs in = card(assigned(3));
        in.value = static_cast<std::uint8_t>(c.value);
        in.isValueKnown = true;
        EXPECT_EQ(KnobCard(in).faceControl(50, 50).tooltip,
                  std::string("Vocals · Mute (System Volume)") + c.ending)
            << c.value;
    }
    KnobCardInputs text = card(assigned(3));
    text.isValueKnown = true;
    text.valueText = "-6 dB";
    EXPECT_EQ(KnobCard(text).faceControl(50, 50).tooltip, "Vocals · Mute (System Volume) · -6 dB");
    text.valueText.reset();
    text.isValueKnown = false;
    EXPECT_EQ(KnobCard(text).faceControl(50, 50).tooltip, "Vocals · Mute (System Volume)");
}

TEST(KnobCard, TheFaceBadgeMarksLockShiftAndWarnings) {
    using Symbols = std::vector<std::string>;
    EXPECT_FALSE(KnobCard(card(assigned(3))).faceControl(50, 50).badge.has_value());

    KnobCardInputs all = card(assigned(3, TargetKind::none));
    all.mapping.isLocked = true;
    all.hasShiftLayer = true;
    all.conflictWarning = TargetStatus::error("CC 3 is also used by knob 4");
    EXPECT_EQ(KnobCard(all).faceControl(50, 50).badge->symbols,
              (Symbols{"lock.fill", "shift.fill", "exclamationmark.triangle.fill"}));

    KnobCardInputs shift = card(assigned(259));
    EXPECT_EQ(KnobCard(shift).faceControl(50, 50).badge->symbols, (Symbols{"shift.fill"}));
    KnobCardInputs info = card(assigned(3));
    info.status = TargetStatus::info("Connected");
    EXPECT_FALSE(KnobCard(info).faceControl(50, 50).badge.has_value());
    info.status = TargetStatus::error("Not connected");
    EXPECT_EQ(KnobCard(info).faceControl(50, 50).badge->symbols,
              (Symbols{"exclamationmark.triangle.fill"}));
}

struct EngineCard {
    test::EngineFixture f;
    ControlEngine* engine = nullptr;

    explicit EngineCard(ControllerLayout layout = ControllerLayout::twister()) {
        f.targets.make = [](const EncoderMapping&) {
            return std::make_shared<test::RecordingReportingTarget>();
        };
        AppConfig config;
        EncoderMapping mapping = config.mapping(3);
        mapping.kind = TargetKind::systemVolume;
        config.setMapping(mapping);
        engine = &f.make(config, true, std::move(layout));
        f.scheduler.advance(1.0);
    }
    std::shared_ptr<test::RecordingReportingTarget> target(int id) {
        return f.targets.last<test::RecordingReportingTarget>(id);
    }
};

TEST(KnobCardInputs, AreReadFromTheEnginesStateOfTheLayer) {
    EngineCard x;
    auto target = x.target(3);
    ASSERT_NE(target, nullptr);
    target->fireExternalChange(0.5);
    target->fireIndicator(true);
    target->fireColor(0.25);
    target->fireStatus(TargetStatus::error("Not connected"));
    target->fireValueText("50 %");

    const KnobCardInputs in = KnobCardInputs::read(*x.engine, 3, {});
    EXPECT_EQ(in.mapping.kind, TargetKind::systemVolume);
    EXPECT_TRUE(in.isValueKnown);
    EXPECT_EQ(in.value, 64);
    EXPECT_EQ(in.indicator, true);
    EXPECT_EQ(in.ledColor, 0.25);
    ASSERT_TRUE(in.status.has_value());
    EXPECT_TRUE(in.status->isError);
    EXPECT_EQ(in.number, "4");
    EXPECT_FALSE(in.isPad);
    EXPECT_EQ(in.knobStyle, "ring");
    EXPECT_FALSE(in.isBlinkDark);
    EXPECT_EQ(in.screen, std::nullopt);     // the Twister has no screens
    EXPECT_EQ(in.valueText, std::nullopt);  // a grid card shows no value text
    EXPECT_EQ(KnobCardInputs::read(*x.engine, 3, {true, true}).valueText, "50 %");

    const KnobCard knob(in);
    EXPECT_EQ(knob.ringView().switchColor, DrawColor::led(0.25));
    EXPECT_EQ(knob.numberTag().tooltip, "Lime (53): the switch LED's on color");
    EXPECT_FALSE(KnobCardInputs::read(*x.engine, 4, {}).isValueKnown);

    target->fireSilenced(true);
    target->fireInactive("Not in the set");
    const KnobCardInputs quiet = KnobCardInputs::read(*x.engine, 3, {});
    EXPECT_TRUE(quiet.isSilenced);
    EXPECT_EQ(quiet.inactiveReason, "Not in the set");
}

TEST(KnobCardInputs, AnAlertingControlIsBlinkDarkInEveryOtherPhase) {
    EngineCard x;
    x.target(3)->fireAlert(true);
    std::vector<bool> phases;
    for (int i = 0; i < 4; ++i) {
        phases.push_back(KnobCardInputs::read(*x.engine, 3, {}).isBlinkDark);
        x.f.scheduler.advance(0.35);
    }
    EXPECT_NE(phases[0], phases[1]);
    EXPECT_EQ(phases[0], phases[2]);
    EXPECT_NE(phases[2], phases[3]);
    EXPECT_FALSE(KnobCardInputs::read(*x.engine, 4, {}).isBlinkDark);
}

TEST(KnobCardInputs, AControllerWithScreensGivesEachCardItsScreenText) {
    ControllerLayout layout = ControllerLayout::twister();
    layout.configKey = "VeldrinCore.config.screens.v1";
    layout.hasSecondDisplay = true;
    EngineCard x(layout);
    x.target(3)->fireValueText("-6 dB");
    const KnobCardInputs in = KnobCardInputs::read(*x.engine, 3, {});
    EXPECT_EQ(in.screen, (KnobScreen{"-6 dB", std::nullopt}));
}

}  // namespace
}  // namespace veldrin::knob_card_tests
