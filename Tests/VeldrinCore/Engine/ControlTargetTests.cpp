#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Engine/AlertReportingTarget.h"
#include "VeldrinCore/Engine/ColorReportingTarget.h"
#include "VeldrinCore/Engine/ControlTarget.h"
#include "VeldrinCore/Engine/GestureCapableTarget.h"
#include "VeldrinCore/Engine/ModeReportingTarget.h"
#include "VeldrinCore/Engine/ValueTextReportingTarget.h"
#include "VeldrinCore/Model/TargetStatus.h"

namespace veldrin::test::control_target_tests {
namespace {

// Keeps the default recall and records the turns it receives.
class TurnRecordingTarget : public ControlTarget {
  public:
    void start() override {}
    void stop() override {}
    void encoderChanged(double level) override { turns.push_back(level); }
    void pushChanged(bool isPressed) override { presses.push_back(isPressed); }

    std::vector<double> turns;
    std::vector<bool> presses;
};

TEST(ControlTarget, DefaultRecallTurnsToAStoredLevelAndIgnoresTheOnState) {
    TurnRecordingTarget target;
    target.recall(0.4, std::nullopt);
    target.recall(std::nullopt, true);
    target.recall(0.75, false);
    target.recall(std::nullopt, std::nullopt);
    EXPECT_EQ(target.turns, (std::vector<double>{0.4, 0.75}));
    EXPECT_TRUE(target.presses.empty());
}

// Offers several companions at once, as a UA Console or Live target does.
class CompanionTarget : public ValueTextReportingTarget,
                        public AlertReportingTarget,
                        public ColorReportingTarget,
                        public GestureCapableTarget {
  public:
    void start() override {}
    void stop() override {}
    void encoderChanged(double) override {}
    void pushChanged(bool) override {}
    std::optional<double> resetToDefault() override { return 0.5; }
    void toggle(const std::string& name, std::function<void(bool)> completion) override {
        if (!name.empty()) completion(true);
    }
};

TEST(ControlTarget, CompanionsAreFoundFromTheOneSharedTarget) {
    std::shared_ptr<ControlTarget> target = std::make_shared<CompanionTarget>();

    auto valueText = std::dynamic_pointer_cast<ValueTextReportingTarget>(target);
    auto alert = std::dynamic_pointer_cast<AlertReportingTarget>(target);
    auto gestures = std::dynamic_pointer_cast<GestureCapableTarget>(target);
    ASSERT_TRUE(valueText && alert && gestures);
    EXPECT_TRUE(std::dynamic_pointer_cast<ColorReportingTarget>(target));
    EXPECT_FALSE(std::dynamic_pointer_cast<ModeReportingTarget>(target));

    // One ControlTarget inside, whichever companion reaches it.
    EXPECT_EQ(static_cast<ControlTarget*>(valueText.get()), target.get());
    EXPECT_EQ(static_cast<ControlTarget*>(gestures.get()), target.get());

    std::vector<std::optional<TargetStatus>> statuses;
    target->onStatusChange = [&](std::optional<TargetStatus> status) {
        statuses.push_back(std::move(status));
    };
    alert->onStatusChange(TargetStatus::error("Not connected"));
    alert->onStatusChange(std::nullopt);
    EXPECT_EQ(statuses, (std::vector<std::optional<TargetStatus>>{
                            TargetStatus::error("Not connected"), std::nullopt}));
}

TEST(TargetStatus, ConstructorsSetTheFlagAndEqualityComparesTextAndFlag) {
    const TargetStatus info = TargetStatus::info("Connected");
    const TargetStatus error = TargetStatus::error("Connected");
    EXPECT_EQ(info, (TargetStatus{"Connected", false}));
    EXPECT_EQ(error, (TargetStatus{"Connected", true}));
    EXPECT_NE(info, error);
    EXPECT_NE(info, TargetStatus::info("Connected."));
    EXPECT_EQ(TargetStatus::info(""), TargetStatus{});
}

}  // namespace
}  // namespace veldrin::test::control_target_tests
