#include <gtest/gtest.h>

#include <string>

#include "VeldrinCore/Drivers/ControllerLayout.h"
#include "VeldrinCore/Engine/KnobActivity.h"

namespace veldrin::knob_activity_tests {
namespace {

TEST(KnobActivity, LogLineNamesTheControlLayerKindAndTarget) {
    const auto& twister = ControllerLayout::twister();
    const struct {
        int id;
        KnobActivity::Kind kind;
        TargetKind target;
        std::string line;
    } cases[] = {
        {0, KnobActivity::Kind::turn, TargetKind::systemVolume,
         "Twister bank 1 Knob 1: turn systemVolume"},
        {17, KnobActivity::Kind::push, TargetKind::uaConsole,
         "Twister bank 2 Knob 2: press uaConsole"},
        {256 + 63, KnobActivity::Kind::push, TargetKind::none,
         "Twister bank 4 Knob 16 (Shift): press none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(activityLogLine(twister, c.id, c.kind, c.target), c.line) << c.id;
    }
    EXPECT_EQ(
        activityLogLine(twister.numbered(2), 300, KnobActivity::Kind::turn, TargetKind::hueLight),
        "Twister 2 bank 3 Knob 13 (Shift): turn hueLight");
}

TEST(KnobActivity, ReportsDifferingOnlyInSerialAreUnequal) {
    const KnobActivity first{.slot = 5, .kind = KnobActivity::Kind::turn, .serial = 1};
    KnobActivity second = first;
    EXPECT_EQ(first, second);
    second.serial = 2;
    EXPECT_NE(first, second);

    const KnobActivity bank{.slot = 16,
                            .kind = KnobActivity::Kind::push,
                            .event = KnobActivity::Bank{1, "Mix"},
                            .serial = 3};
    KnobActivity otherName = bank;
    otherName.event = KnobActivity::Bank{1, "FX"};
    EXPECT_NE(bank, otherName);
    KnobActivity shift = bank;
    shift.event = KnobActivity::Shift{true};
    EXPECT_NE(shift.event, KnobActivity::Event(KnobActivity::MeterView{true}));
}

}  // namespace
}  // namespace veldrin::knob_activity_tests
