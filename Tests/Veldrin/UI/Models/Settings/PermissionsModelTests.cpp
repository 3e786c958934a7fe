#include "Veldrin/UI/Models/Settings/PermissionsModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/FakeKeySender.h"
#include "Support/ManualScheduler.h"

namespace veldrin::test::permissions_model_tests {
namespace {

using Status = PermissionsModel::Status;

std::vector<Status> statuses(const PermissionsModel& model) {
    std::vector<Status> result;
    for (const auto& row : *model.rows()) result.push_back(row.status);
    return result;
}

TEST(PermissionsModel, ListsTheFourPermissionsWithoutLinksOrStatusesTheSystemCantGive) {
    test::ManualScheduler scheduler;
    test::FakeKeySender keys;
    PermissionsModel model(PermissionsModel::systemRows(&keys), scheduler);
    const std::vector<PermissionsModel::Shown> expected{
        {"Keys sent through XTEST",
         "Keyboard Shortcut knobs send keystrokes through the X server's XTEST extension, which "
         "an X11 session offers.",
         Status::allowed, std::nullopt},
        {"Sound server levels",
         "Meters on Spotify, Music player and System Volume knobs read their levels from the "
         "sound server (PulseAudio or PipeWire); nothing needs allowing.",
         Status::notDetermined, std::nullopt},
        {"Media players over MPRIS",
         "Spotify and Music player knobs drive those players over MPRIS on the session bus; "
         "nothing needs allowing.",
         Status::notDetermined, std::nullopt},
        {"Local network", "Used to find and talk to your Hue bridge; nothing needs allowing.",
         Status::notDetermined, std::nullopt},
    };
    EXPECT_EQ(*model.rows(), expected);
    EXPECT_EQ(PermissionsModel::statusText(Status::allowed), "Allowed");
    EXPECT_EQ(PermissionsModel::statusSymbol(Status::allowed), "checkmark.circle.fill");
    EXPECT_EQ(PermissionsModel::statusText(Status::notAllowed), "Not allowed");
    EXPECT_EQ(PermissionsModel::statusSymbol(Status::notAllowed), "xmark.circle.fill");
    EXPECT_EQ(PermissionsModel::statusSymbol(Status::notDetermined), std::nullopt);

    PermissionsModel withoutKeys(PermissionsModel::systemRows(nullptr), scheduler);
    EXPECT_EQ(statuses(withoutKeys).front(), Status::notAllowed);
}

TEST(PermissionsModel, AccessibilityIsReadAgainWithinTwoSecondsWhileShownAndNotAfter) {
    test::ManualScheduler scheduler;
    test::FakeKeySender keys;
    keys.trusted = false;
    PermissionsModel model(PermissionsModel::systemRows(&keys), scheduler);
    model.appear();
    EXPECT_EQ(statuses(model).front(), Status::notAllowed);

    keys.trusted = true;  // granted while the page is open
    scheduler.advance(1.5);
    EXPECT_EQ(statuses(model).front(), Status::notAllowed);
    scheduler.advance(0.5);
    EXPECT_EQ(statuses(model).front(), Status::allowed);
    keys.trusted = false;  // and taken back
    scheduler.advance(2.0);
    EXPECT_EQ(statuses(model).front(), Status::notAllowed);
    EXPECT_EQ(statuses(model).back(), Status::notDetermined) << "never a status for the others";

    model.disappear();
    EXPECT_FALSE(model.isRefreshing());
    keys.trusted = true;
    scheduler.advance(10);
    EXPECT_EQ(statuses(model).front(), Status::notAllowed) << "nothing is read while hidden";
    model.appear();
    EXPECT_EQ(statuses(model).front(), Status::allowed) << "read at once when shown again";
}

TEST(PermissionsModel, RowsThatCantBeAskedAboutNeedNoTimer) {
    test::ManualScheduler scheduler;
    PermissionsModel model({{"Local Network", "", nullptr, std::nullopt}}, scheduler);
    model.appear();
    EXPECT_FALSE(model.isRefreshing());
}

}  // namespace
}  // namespace veldrin::test::permissions_model_tests
