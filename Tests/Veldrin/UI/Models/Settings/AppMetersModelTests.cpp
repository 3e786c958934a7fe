#include "Veldrin/UI/Models/Settings/AppMetersModel.h"

#include <gtest/gtest.h>

#include <optional>

#include "Support/FakeMeterTaps.h"
#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"
#include "Support/SequentialRandomSource.h"
#include "VeldrinCore/Targets/Local/AppAudioMeter.h"

namespace veldrin::test::app_meters_model_tests {
namespace {

using Permission = AppMetersModel::Permission;

struct AppMetersModelTests : ::testing::Test {
    ManualScheduler scheduler;
    InMemoryStore defaults;
    FakeMeterTaps taps;
    SequentialRandomSource random;
    AppAudioMeter meter{taps, scheduler, scheduler, defaults, random};
    std::optional<Permission> permission = Permission::notAsked;
    int asked = 0;

    AppMetersModel::PermissionSource source() {
        return [this] {
            ++asked;
            return permission;
        };
    }
};

TEST_F(AppMetersModelTests, TheSwitchStoresThePreferenceThenSwitchesTheMeters) {
    AppMetersModel model(defaults, &meter, scheduler);
    EXPECT_FALSE(*model.isOn()) << "never written: off";
    int announced = 0;
    const Connection watch = meter.enabledChanged.connect([&] { ++announced; });
    model.setOn(true);
    EXPECT_EQ(defaults.boolValue(AppAudioMeter::kEnabledKey), true);
    EXPECT_TRUE(meter.isEnabled());
    EXPECT_TRUE(*model.isOn());
    EXPECT_EQ(announced, 1);

    meter.setEnabled(false);  // from elsewhere
    EXPECT_FALSE(*model.isOn());
}

// Without a permission to ask about, nothing is polled and no warning ever shows.
TEST_F(AppMetersModelTests, WithoutAPermissionNothingIsReadAndNoWarningShows) {
    AppMetersModel model(defaults, &meter, scheduler);
    model.setOn(true);
    model.appeared();
    EXPECT_FALSE(model.isRechecking());
    EXPECT_FALSE(*model.showsWarning());
}

TEST_F(AppMetersModelTests, TheWarningShowsOnlyForADenialWhileOnAndShownWithinTwoSeconds) {
    AppMetersModel model(defaults, &meter, scheduler, source());
    model.appeared();
    EXPECT_FALSE(model.isRechecking()) << "off: no warning row to read";
    EXPECT_EQ(asked, 0);

    model.setOn(true);
    EXPECT_TRUE(model.isRechecking());
    EXPECT_FALSE(*model.showsWarning()) << "never asked: no warning";

    permission = Permission::denied;
    scheduler.advance(1.9);
    EXPECT_FALSE(*model.showsWarning());
    scheduler.advance(0.1);
    EXPECT_TRUE(*model.showsWarning());

    permission = std::nullopt;  // the system can't say
    scheduler.advance(AppMetersModel::kRecheckInterval);
    EXPECT_FALSE(*model.showsWarning());

    permission = Permission::denied;
    scheduler.advance(AppMetersModel::kRecheckInterval);
    model.setOn(false);
    EXPECT_FALSE(*model.showsWarning()) << "switched off: the warning goes with it";
    EXPECT_FALSE(model.isRechecking());

    model.setOn(true);
    model.disappeared();
    const int before = asked;
    scheduler.advance(10);
    EXPECT_EQ(asked, before) << "not read while the page is away";
}

}  // namespace
}  // namespace veldrin::test::app_meters_model_tests
