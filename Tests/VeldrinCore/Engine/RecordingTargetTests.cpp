#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/RecordingTarget.h"
#include "VeldrinCore/Midi/LastMIDIMessage.h"

namespace veldrin::recording_target_tests {
namespace {

// The engine holds targets as ControlTarget and finds companion interfaces by casting; the
// fakes must be found the same way.
TEST(RecordingTarget, CompanionsAreFoundFromTheBaseInterface) {
    std::shared_ptr<ControlTarget> target = std::make_shared<test::RecordingReportingTarget>();
    auto valueText = std::dynamic_pointer_cast<ValueTextReportingTarget>(target);
    auto alert = std::dynamic_pointer_cast<AlertReportingTarget>(target);
    ASSERT_NE(valueText, nullptr);
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ColorReportingTarget>(target), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ModeReportingTarget>(target), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<GestureCapableTarget>(target), nullptr);

    std::vector<std::string> seen;
    auto& fake = dynamic_cast<test::RecordingReportingTarget&>(*target);
    fake.fireValueText("-6 dB");  // no callback yet: nothing happens
    valueText->onValueText = [&](std::optional<std::string> text) {
        seen.push_back(text.value_or("-"));
    };
    alert->onSilencedChange = [&](bool silenced) { seen.push_back(silenced ? "silenced" : "on"); };
    target->onExternalChange = [&](double level) { seen.push_back(std::to_string(level)); };
    fake.fireValueText("-6 dB");
    fake.fireValueText(std::nullopt);
    fake.fireSilenced(true);
    fake.fireExternalChange(0.5);
    fake.fireAlert(true);  // no callback installed for alerts
    EXPECT_EQ(seen, (std::vector<std::string>{"-6 dB", "-", "silenced", "0.500000"}));
}

TEST(RecordingTarget, RecordsCallsAndHoldsToggleCompletions) {
    test::RecordingGestureTarget target;
    target.defaultLevel = 0.75;
    target.start();
    target.encoderChanged(0.25);
    target.pushChanged(true);
    target.recall(std::nullopt, true);
    EXPECT_EQ(target.resetToDefault(), 0.75);
    std::optional<bool> toggled;
    target.toggle("Mute", [&](bool isOn) { toggled = isOn; });
    EXPECT_FALSE(toggled.has_value());
    EXPECT_TRUE(target.completeToggle(true));
    EXPECT_EQ(toggled, true);
    EXPECT_FALSE(target.completeToggle(false));
    target.stop();
    EXPECT_TRUE(target.isStopped());
    EXPECT_EQ(target.calls(),
              (std::vector<std::string>{"start", "encoderChanged 0.25", "pushChanged true",
                                        "recall - true", "resetToDefault", "toggle Mute", "stop"}));
}

TEST(LastMIDIMessage, StartsEmptyAndAnnouncesNewTexts) {
    LastMIDIMessage holder;
    EXPECT_FALSE(holder.text->has_value());
    int announcements = 0;
    const auto connection = holder.text.changed.connect([&](const auto&) { ++announcements; });
    holder.text = std::optional<std::string>("CC 5 = 64");
    holder.text = std::optional<std::string>("CC 5 = 64");
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(holder.text.get(), "CC 5 = 64");
}

}  // namespace
}  // namespace veldrin::recording_target_tests
