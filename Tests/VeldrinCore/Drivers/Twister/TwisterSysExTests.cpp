#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "VeldrinCore/Drivers/Twister/TwisterSysEx.h"

namespace veldrin::TwisterSysEx {

// Readable failure messages for decoded replies.
void PrintTo(const Reply& reply, std::ostream* out) {
    const ParameterTable* values = nullptr;
    if (const auto* global = reply.globalValue()) {
        *out << "global";
        values = &global->values;
    } else if (const auto* part = reply.knobPartValue()) {
        *out << "knobPart(slot " << part->slot << ", part " << part->part << " of " << part->total
             << ")";
        values = &part->values;
    }
    *out << " {";
    for (const auto& [id, value] : *values) *out << " " << int(id) << "→" << int(value);
    *out << " }";
}

}  // namespace veldrin::TwisterSysEx

namespace veldrin::test::twister_sys_ex_tests {
namespace {

using namespace TwisterSysEx;
using Bytes = std::vector<std::uint8_t>;
using Knob = TwisterSettings::Knob;
using SideButton = TwisterSettings::SideButtonFunction;

// --- Requests -----------------------------------------------------------------------------

TEST(TwisterSysEx, GlobalRequestIsManufacturerIdThenGlobalSettingsRequest) {
    EXPECT_EQ(Bytes(globalRequest.begin(), globalRequest.end()),
              (Bytes{0x00, 0x01, 0x79, 0x02, 0x00}));
}

TEST(TwisterSysEx, KnobRequestAsksForKnobNumberSlotPlusOne) {
    const struct {
        int slot;
        std::optional<KnobRequest> request;
    } cases[] = {
        {0, KnobRequest{0x00, 0x01, 0x79, 0x04, 0x01, 0x01}},
        {15, KnobRequest{0x00, 0x01, 0x79, 0x04, 0x01, 0x10}},
        {63, KnobRequest{0x00, 0x01, 0x79, 0x04, 0x01, 0x40}},
        {-1, std::nullopt},
        {64, std::nullopt},
        {255, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(knobRequest(c.slot), c.request);
    }
}

// --- Decoding -----------------------------------------------------------------------------

TEST(TwisterSysEx, DecodesGlobalRepliesAndKnobPartsAndNothingElse) {
    const struct {
        const char* name;
        Bytes bytes;
        std::optional<Reply> reply;
    } cases[] = {
        // Global settings: 00 01 79 02 01, then id, value pairs to the end.
        {"global without parameters", {0x00, 0x01, 0x79, 0x02, 0x01}, Reply::global({})},
        {"global with parameters",
         {0x00, 0x01, 0x79, 0x02, 0x01, 0x00, 0x04, 0x1F, 0x7F},
         Reply::global({{0, 4}, {31, 127}})},
        {"global drops a final odd byte",
         {0x00, 0x01, 0x79, 0x02, 0x01, 0x00, 0x04, 0x22},
         Reply::global({{0, 4}})},
        {"global keeps the later of two values",
         {0x00, 0x01, 0x79, 0x02, 0x01, 0x01, 0x01, 0x01, 0x00},
         Reply::global({{1, 0}})},
        {"the global request echoed back", {0x00, 0x01, 0x79, 0x02, 0x00}, std::nullopt},

        // Knob settings: 00 01 79 04 00 kk pp tt nn, then nn parameter bytes.
        {"knob 5, part 1 of 1, N = 4",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x05, 0x01, 0x01, 0x04, 0x0A, 0x01, 0x0B, 0x40},
         Reply::knobPart(4, 1, 1, {{10, 1}, {11, 64}})},
        {"N = 3 truncates the parameter bytes",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x05, 0x01, 0x01, 0x03, 0x0A, 0x01, 0x0B, 0x40},
         Reply::knobPart(4, 1, 1, {{10, 1}})},
        {"N = 8 with only four bytes present",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x05, 0x01, 0x01, 0x08, 0x0A, 0x01, 0x0B, 0x40},
         Reply::knobPart(4, 1, 1, {{10, 1}, {11, 64}})},
        {"bytes after the N parameter bytes are ignored",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x05, 0x01, 0x01, 0x02, 0x0A, 0x01, 0x0B, 0x40},
         Reply::knobPart(4, 1, 1, {{10, 1}})},
        {"N = 0",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x05, 0x02, 0x03, 0x00, 0x0A, 0x01},
         Reply::knobPart(4, 2, 3, {})},
        {"nine header bytes only",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x01, 0x00, 0x00, 0x04},
         Reply::knobPart(0, 0, 0, {})},
        {"knob number 00 means 64",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x00, 0x01, 0x02, 0x00},
         Reply::knobPart(63, 1, 2, {})},
        {"knob number 40 (64)",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x40, 0x01, 0x01, 0x00},
         Reply::knobPart(63, 1, 1, {})},
        {"knob number 41 (65)",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x41, 0x01, 0x01, 0x00},
         std::nullopt},
        {"knob number 7F", {0x00, 0x01, 0x79, 0x04, 0x00, 0x7F, 0x01, 0x01, 0x00}, std::nullopt},
        {"knob reply of eight bytes",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x05, 0x01, 0x01},
         std::nullopt},
        {"the knob request echoed back", {0x00, 0x01, 0x79, 0x04, 0x01, 0x05}, std::nullopt},
        {"knob reply with byte 4 = 01",
         {0x00, 0x01, 0x79, 0x04, 0x01, 0x05, 0x01, 0x01, 0x00},
         std::nullopt},

        // Not a settings reply.
        {"empty", {}, std::nullopt},
        {"four bytes", {0x00, 0x01, 0x79, 0x02}, std::nullopt},
        {"another manufacturer", {0x00, 0x20, 0x29, 0x02, 0x01}, std::nullopt},
        {"another message kind", {0x00, 0x01, 0x79, 0x03, 0x01}, std::nullopt},
        {"a status byte among the data", {0x00, 0x01, 0x79, 0x02, 0x01, 0x00, 0x80}, std::nullopt},
        {"a status byte as knob number",
         {0x00, 0x01, 0x79, 0x04, 0x00, 0x81, 0x01, 0x01, 0x00},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.bytes), c.reply);
    }
}

// --- Global settings ----------------------------------------------------------------------

TEST(TwisterSysEx, GlobalTakesItsListedIdsOnly) {
    const ParameterTable table{
        {0, 16},   // system channel
        {1, 2},    // side buttons banked: any value but 0
        {2, 0},    // side button 1: CC Hold
        {3, 3},    // side button 2: Note Toggle
        {4, 4},    // side button 3: Shift Page 1
        {5, 11},   // side button 4: bank 1
        {6, 19},   // side button 5: cycle bank
        {7, 20},   // side button 6: a code without a case
        {8, 9},    // ignored
        {31, 90},  // switch LED brightness
        {32, 0},   // ring brightness
        {33, 1},   // ignored
        {34, 6},   // ring animation channel
        {35, 3},   // switch LED animation channel
        {38, 0},   // bank animations off
    };
    TwisterSettings::Global expected;
    expected.systemChannel = 16;
    expected.sideButtonsAreBanked = true;
    expected.sideButtons = {
        SideButton::midi(PushMode::ccHold), SideButton::midi(PushMode::noteToggle),
        SideButton::Plain::shiftPage1,      SideButton::bank(1),
        SideButton::Plain::cycleBank,       SideButton::unknown(20),
    };
    expected.rgbBrightness = 90;
    expected.indicatorBrightness = 0;
    expected.ringAnimationChannel = 6;
    expected.switchAnimationChannel = 3;
    expected.bankAnimations = false;
    EXPECT_EQ(global(table), expected);
}

TEST(TwisterSysEx, GlobalWithoutParametersHasSixAbsentSideButtons) {
    TwisterSettings::Global expected;
    expected.sideButtons.assign(6, std::nullopt);
    EXPECT_EQ(global({}), expected);

    const auto onlyFourth = global({{5, 18}});
    ASSERT_EQ(onlyFourth.sideButtons.size(), 6u);
    EXPECT_EQ(onlyFourth.sideButtons[3], SideButton::bank(8));
    EXPECT_EQ(onlyFourth.sideButtons[2], std::nullopt);
}

// --- Knob settings ------------------------------------------------------------------------

ParameterTable completeKnobTable() {
    return {
        {10, 1},   // detent on
        {11, 64},  // sensitivity
        {12, 0},   // switch action: CC Hold
        {13, 2},   // switch channel
        {14, 3},   // switch number
        {15, 1},   // not used
        {16, 1},   // encoder channel
        {17, 3},   // encoder number
        {18, 1},   // encoder type: CC
        {19, 64},  // active colour
        {20, 1},   // inactive colour
        {21, 63},  // detent colour
        {22, 2},   // ring style: blended bar
        {23, 1},   // super knob on
        {24, 5},   // shift channel
    };
}

TEST(TwisterSysEx, KnobTakesEveryFieldAsTheTwisterReportsIt) {
    const Knob expected{
        .hasDetent = true,
        .sensitivity = 64,
        .switchAction = TwisterSettings::SwitchAction::midi(PushMode::ccHold),
        .switchChannel = 2,
        .switchNumber = 3,
        .encoderChannel = 1,
        .encoderNumber = 3,
        .encoderType = TwisterSettings::EncoderType::Plain::cc,
        .activeColor = 64,
        .inactiveColor = 1,
        .detentColor = 63,
        .ringStyle = RingStyle::blendedBar,
        .isSuperKnob = true,
        .shiftChannel = 5,
    };
    EXPECT_EQ(knob(completeKnobTable()), expected);

    auto codes = completeKnobTable();
    codes[12] = 6;  // fine adjust
    codes[18] = 2;  // relative
    const auto coded = knob(codes);
    ASSERT_TRUE(coded.has_value());
    EXPECT_EQ(coded->switchAction, TwisterSettings::SwitchAction::Plain::fineAdjust);
    EXPECT_EQ(coded->encoderType, TwisterSettings::EncoderType::Plain::relative);
}

TEST(TwisterSysEx, KnobRingStyleCodesAreDotBarBlendedBarSpread) {
    const struct {
        std::uint8_t code;
        std::optional<RingStyle> style;
    } cases[] = {
        {0, RingStyle::dot},    {1, RingStyle::bar}, {2, RingStyle::blendedBar},
        {3, RingStyle::spread}, {4, std::nullopt},   {127, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        auto table = completeKnobTable();
        table[22] = c.code;
        const auto result = knob(table);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->ringStyle, c.style);
    }
}

TEST(TwisterSysEx, KnobNeedsEveryRequiredId) {
    for (std::uint8_t id : {10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22}) {
        SCOPED_TRACE(int(id));
        auto table = completeKnobTable();
        table.erase(id);
        EXPECT_EQ(knob(table), std::nullopt);
    }

    auto table = completeKnobTable();
    table.erase(15);
    table.erase(23);
    table.erase(24);
    const auto result = knob(table);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isSuperKnob);
    EXPECT_EQ(result->shiftChannel, std::nullopt);
}

TEST(TwisterSysEx, KnobTakesTheLaterOfTwoValuesForAnId) {
    Bytes reply{0x00, 0x01, 0x79, 0x04, 0x00, 0x01, 0x01, 0x01, 0x00};
    for (const auto& [id, value] : completeKnobTable()) {
        reply.push_back(id);
        reply.push_back(value);
    }
    reply.insert(reply.end(), {0x0A, 0x00});  // detent again, now off
    reply[8] = static_cast<std::uint8_t>(reply.size() - 9);

    const auto decoded = decode(reply);
    ASSERT_TRUE(decoded && decoded->knobPartValue());
    const auto result = knob(decoded->knobPartValue()->values);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->hasDetent);
}

// --- Joining the parts of a knob's reply ----------------------------------------------------

Reply::KnobPart part(int slot, int number, int total, ParameterTable values) {
    return Reply::KnobPart{slot, number, total, std::move(values)};
}

// The complete table split in two: ids 10–17 in the first part, 18–24 in the second.
ParameterTable firstHalf() {
    ParameterTable half;
    for (const auto& [id, value] : completeKnobTable()) {
        if (id < 18) half[id] = value;
    }
    return half;
}

ParameterTable secondHalf() {
    ParameterTable half;
    for (const auto& [id, value] : completeKnobTable()) {
        if (id >= 18) half[id] = value;
    }
    return half;
}

TEST(TwisterSysExJoining, ASinglePartGivesTheKnobAndLeavesNothingBehind) {
    PartTables gathered;
    EXPECT_EQ(joinKnobPart(part(4, 1, 1, completeKnobTable()), gathered),
              knob(completeKnobTable()));
    EXPECT_TRUE(gathered.empty());
}

TEST(TwisterSysExJoining, TwoPartsAreMergedAndTheLaterPartWins) {
    PartTables gathered;
    auto second = secondHalf();
    second[11] = 20;  // sensitivity, already sent in part 1

    EXPECT_EQ(joinKnobPart(part(4, 1, 2, firstHalf()), gathered), std::nullopt);
    ASSERT_EQ(gathered.count(4), 1u);
    const auto result = joinKnobPart(part(4, 2, 2, second), gathered);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->sensitivity, 20);
    EXPECT_EQ(result->ringStyle, RingStyle::blendedBar);
    EXPECT_TRUE(gathered.empty());
}

TEST(TwisterSysExJoining, PartOneStartsTheSlotAfresh) {
    PartTables gathered;
    joinKnobPart(part(4, 1, 2, firstHalf()), gathered);
    // The reply starts over with only the second half's ids in its first part.
    EXPECT_EQ(joinKnobPart(part(4, 1, 2, secondHalf()), gathered), std::nullopt);
    EXPECT_EQ(gathered.at(4), secondHalf());
    // So the first half is gone and the knob stays incomplete; its table stays.
    EXPECT_EQ(joinKnobPart(part(4, 2, 2, {}), gathered), std::nullopt);
    EXPECT_EQ(gathered.at(4), secondHalf());
}

TEST(TwisterSysExJoining, SlotsAreGatheredApart) {
    PartTables gathered;
    joinKnobPart(part(4, 1, 2, firstHalf()), gathered);
    joinKnobPart(part(5, 1, 2, firstHalf()), gathered);
    EXPECT_TRUE(joinKnobPart(part(5, 2, 2, secondHalf()), gathered).has_value());
    EXPECT_EQ(gathered.size(), 1u);
    EXPECT_EQ(gathered.at(4), firstHalf());
}

TEST(TwisterSysExJoining, ALostPartLeavesTheKnobUnreadAndItsTableKept) {
    PartTables gathered;
    // Part 2 of 3 never arrives; part 3 is the last but the table lacks ids 18–22.
    joinKnobPart(part(4, 1, 3, firstHalf()), gathered);
    EXPECT_EQ(joinKnobPart(part(4, 3, 3, {{23, 1}, {24, 5}}), gathered), std::nullopt);
    ASSERT_EQ(gathered.count(4), 1u);
    EXPECT_EQ(gathered.at(4).count(24), 1u);
}

TEST(TwisterSysExJoining, PartAndTotalOfZeroAreTakenAsTheLastPart) {
    PartTables gathered;
    joinKnobPart(part(4, 1, 2, firstHalf()), gathered);
    // Part 0 is not a first part, so it adds to the table; 0 ≥ 0 makes it the last.
    EXPECT_EQ(joinKnobPart(part(4, 0, 0, secondHalf()), gathered), knob(completeKnobTable()));
    // A later part number than the count is also the last.
    EXPECT_EQ(joinKnobPart(part(9, 3, 1, completeKnobTable()), gathered),
              knob(completeKnobTable()));
}

}  // namespace
}  // namespace veldrin::test::twister_sys_ex_tests
