#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/FakeKeySender.h"
#include "Support/FakeShortcutRunner.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Model/EncoderMapping.h"
#include "VeldrinCore/Targets/Local/KeyboardTarget.h"

namespace veldrin::keyboard_target_tests {
namespace {

using test::FakeKeySender;
using test::FakeShortcutRunner;
using test::ManualScheduler;

const KeyAction kRight = KeyAction::combo({124, KeyModifiers{}, "→"});
const KeyAction kLeft = KeyAction::combo({123, KeyModifiers{}, "←"});
const KeyAction kPush = KeyAction::media(MediaKey::playPause);

double position(int value) {
    return value / 127.0;
}

class KeyboardTargetTest : public ::testing::Test {
  protected:
    void startTarget() {
        target = std::make_shared<KeyboardTarget>(mapping, scheduler, scheduler, keys, shortcuts);
        target->onExternalChange = [this](double level) { levels.push_back(level); };
        target->onIndicatorChange = [this](bool on) { leds.push_back(on); };
        target->onStatusChange = [this](std::optional<TargetStatus> status) {
            statuses.push_back(status.value_or(TargetStatus{"<none>"}));
        };
        target->start();
    }
    int count(const KeyAction& action) const {
        return static_cast<int>(std::count(keys.posted.begin(), keys.posted.end(), action));
    }

    EncoderMapping mapping = [] {
        EncoderMapping m;
        m.keyTurnRight = kRight;
        m.keyTurnLeft = kLeft;
        m.keyStep = 4;
        m.statusInterval = 0;
        return m;
    }();
    ManualScheduler scheduler;
    FakeKeySender keys;
    FakeShortcutRunner shortcuts;
    std::shared_ptr<KeyboardTarget> target;
    std::vector<double> levels;
    std::vector<bool> leds;
    std::vector<TargetStatus> statuses;
};

TEST_F(KeyboardTargetTest, TravelAccumulatesIntoOneKeyPressPerStep) {
    startTarget();
    target->encoderChanged(position(71));
    EXPECT_EQ(keys.posted, (std::vector<KeyAction>{kRight}));
    // 3 units were left over: -11 + 3 = -8 makes two presses to the left.
    target->encoderChanged(position(60));
    EXPECT_EQ(keys.posted, (std::vector<KeyAction>{kRight, kLeft, kLeft}));
    target->encoderChanged(position(63));
    EXPECT_EQ(keys.posted.size(), 3u) << "less than a step only accumulates";
    target->encoderChanged(position(64));
    EXPECT_EQ(keys.posted.size(), 4u);
}

TEST_F(KeyboardTargetTest, TheStepIsClampedToOneToEight) {
    struct Case {
        std::int64_t step;
        int pressesFrom64To80;
    };
    for (auto c : {Case{0, 16}, Case{-3, 16}, Case{1, 16}, Case{8, 2}, Case{9, 2}, Case{100, 2}}) {
        keys.posted.clear();
        mapping.keyStep = c.step;
        startTarget();
        target->encoderChanged(position(80));
        EXPECT_EQ(count(kRight), c.pressesFrom64To80) << "step " << c.step;
    }
}

TEST_F(KeyboardTargetTest, AFullJumpPressesTheKeyOncePerUnit) {
    mapping.keyStep = 1;
    startTarget();
    target->encoderChanged(0);
    keys.posted.clear();
    target->encoderChanged(1);
    EXPECT_EQ(count(kRight), 127);
}

TEST_F(KeyboardTargetTest, TheKnobReCentresAfterAPauseOfFourTenths) {
    startTarget();
    EXPECT_EQ(levels, (std::vector<double>{64.0 / 127})) << "the ring starts in the middle";
    target->encoderChanged(position(70));
    scheduler.advance(0.3);
    target->encoderChanged(position(74));  // restarts the wait
    scheduler.advance(0.3);
    EXPECT_EQ(levels.size(), 1u);
    scheduler.advance(0.1);
    EXPECT_EQ(levels, (std::vector<double>{64.0 / 127, 64.0 / 127}));

    // The next turn counts from the middle again.
    keys.posted.clear();
    target->encoderChanged(position(68));
    EXPECT_EQ(keys.posted, (std::vector<KeyAction>{kRight}));
    scheduler.advance(0.4);
    keys.posted.clear();
    target->encoderChanged(position(127));  // an end stop: re-centred, the knob turns on
    EXPECT_EQ(count(kRight), 15);
}

TEST_F(KeyboardTargetTest, APushPressesItsKeyAndAReleaseNothing) {
    mapping.keyPush = kPush;
    startTarget();
    target->pushChanged(false);
    EXPECT_TRUE(keys.posted.empty());
    target->pushChanged(true);
    EXPECT_EQ(keys.posted, (std::vector<KeyAction>{kPush}));
    target->recall(1.0, true);
    EXPECT_EQ(keys.posted.size(), 1u) << "a recalled scene presses nothing";
}

TEST_F(KeyboardTargetTest, TheStatusLineSummarisesTheKeysOrSaysWhatIsMissing) {
    mapping.keyPush =
        KeyAction::combo({0, KeyModifiers{KeyModifiers::control, KeyModifiers::shift}, "A"});
    mapping.statusShortcut = " Level\n";
    startTarget();
    EXPECT_EQ(statuses.back(),
              TargetStatus::info("\u2192 \u2192 \u00B7 \u2190 \u2190 \u00B7 Push: "
                                 "Ctrl+Shift+A \u00B7 Level \u2190 \u201CLevel\u201D"));

    mapping = EncoderMapping{};
    mapping.statusInterval = 0;
    startTarget();
    EXPECT_EQ(statuses.back(), TargetStatus::error("Record the keys to send"));
    target->encoderChanged(1);
    scheduler.advance(0.4);
    EXPECT_TRUE(keys.posted.empty());
    EXPECT_EQ(levels.back(), 64.0 / 127) << "turning still re-centres";
}

TEST_F(KeyboardTargetTest, WithoutKeyAccessNothingIsPostedAndTravelIsStillUsedUp) {
    keys.trusted = false;
    startTarget();
    EXPECT_EQ(statuses.back(), TargetStatus::error(KeyboardTarget::kNotTrustedMessage));
    target->encoderChanged(position(72));
    EXPECT_TRUE(keys.posted.empty());
    keys.trusted = true;
    target->encoderChanged(position(76));
    EXPECT_EQ(keys.posted, (std::vector<KeyAction>{kRight})) << "the earlier travel was used up";
    EXPECT_FALSE(statuses.back().isError) << "access granted later shows at the next press";
}

TEST_F(KeyboardTargetTest, AStatusShortcutSetsTheRingAndTheNextTurnCountsFromThere) {
    mapping.statusShortcut = "Level";
    mapping.statusInterval = 5;
    startTarget();
    ASSERT_EQ(shortcuts.runs.size(), 1u);
    EXPECT_EQ(shortcuts.runs[0].text, "Level");
    EXPECT_EQ(std::string(shortcuts.runs[0].input.begin(), shortcuts.runs[0].input.end()),
              R"({"bank":1,"event":"status","knob":1})");
    EXPECT_EQ(shortcuts.runs[0].timeout, 20);
    EXPECT_TRUE(levels.empty()) << "no centring with a status shortcut";
    shortcuts.finish(std::string("50 on"));
    EXPECT_EQ(levels, (std::vector<double>{0.5}));
    EXPECT_EQ(leds, (std::vector<bool>{true}));

    // 50 % is position 64 (63.5 rounded away from zero).
    target->encoderChanged(position(68));
    EXPECT_EQ(keys.posted, (std::vector<KeyAction>{kRight}));
    scheduler.advance(0.4);
    ASSERT_EQ(shortcuts.runs.size(), 1u) << "a settled turn reads the level again";
    target->encoderChanged(position(69));
    shortcuts.finish(std::string("90"));
    EXPECT_EQ(levels.size(), 1u) << "a result that arrives while turning is dropped";
    scheduler.advance(4.6);
    EXPECT_EQ(shortcuts.runs.size(), 1u);
    shortcuts.finish(ShortcutRunner::RunError{"it broke"});
    EXPECT_EQ(statuses.back(), TargetStatus::error("Status \u201CLevel\u201D: it broke"));
}

TEST_F(KeyboardTargetTest, StatusPollsComeAtMostOnceASecondAndStopEndsThem) {
    mapping.statusShortcut = "Level";
    mapping.statusInterval = 0.05;
    startTarget();
    shortcuts.finish(std::string(""));
    scheduler.advance(0.95);
    EXPECT_TRUE(shortcuts.runs.empty());
    scheduler.advance(0.05);
    ASSERT_EQ(shortcuts.runs.size(), 1u);
    target->stop();
    EXPECT_TRUE(shortcuts.runs[0].isCancelled());
    scheduler.advance(10);
    EXPECT_EQ(shortcuts.runs.size(), 1u);
}

TEST_F(KeyboardTargetTest, ANameOfOnlySpacesIsNoStatusShortcut) {
    mapping.statusShortcut = "   ";
    startTarget();
    EXPECT_TRUE(shortcuts.runs.empty());
    EXPECT_EQ(levels, (std::vector<double>{64.0 / 127}));
}

}  // namespace
}  // namespace veldrin::keyboard_target_tests
