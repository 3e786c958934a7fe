#include "Veldrin/UI/Models/Shell/NewControllerOffer.h"

#include <gtest/gtest.h>

#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"

namespace veldrin::new_controller_offer_tests {
namespace {

using Device = NewControllerOffer::Device;
using Hardware = NewControllerOffer::Hardware;

// Plugged hardware the offer reads, and the rescan announcement that refreshes it.
struct OfferFixture {
    test::InMemoryStore defaults;
    test::ManualScheduler scheduler;
    std::vector<Hardware> plugged;
    Signal<> rescanned;

    std::unique_ptr<NewControllerOffer> make() {
        return std::make_unique<NewControllerOffer>(
            defaults, scheduler, [this] { return plugged; }, rescanned);
    }
    void replug(std::vector<Hardware> hardware) {
        plugged = std::move(hardware);
        rescanned.notify();
        scheduler.runDue();
    }
};

const Hardware kLaunchpad{"Launchpad", "Launchpad MIDI 1"};
const Hardware kKeystep{"KeyStep", "KeyStep Port 1"};
const Device kLaunchpadDevice{"Launchpad", "Launchpad MIDI 1"};
const Device kKeystepDevice{"KeyStep", "KeyStep Port 1"};

TEST(NewControllerOffer, EachButtonMovesTheBannerToTheNextDevice) {
    using Button = void (*)(NewControllerOffer&, const Device&);
    const std::pair<const char*, Button> buttons[] = {
        {"Don't Ask Again", [](NewControllerOffer& o, const Device& d) { o.dismiss(d); }},
        {"Not Now", [](NewControllerOffer& o, const Device& d) { o.snooze(d); }},
        {"Add It", [](NewControllerOffer& o, const Device& d) { o.add(d, {}); }},
    };
    for (const auto& [name, press] : buttons) {
        OfferFixture f;
        f.plugged = {kLaunchpad, kKeystep};
        auto offer = f.make();
        ASSERT_EQ(offer->bannerDevice("VeldrinCore.config.v1"), kLaunchpadDevice) << name;
        EXPECT_EQ(NewControllerOffer::bannerText(kLaunchpadDevice),
                  "Launchpad is plugged in. Add it as a controller?");
        press(*offer, kLaunchpadDevice);
        EXPECT_EQ(offer->bannerDevice("VeldrinCore.config.v1"), kKeystepDevice) << name;
        // The plug-in's dashboard never shows it.
        EXPECT_EQ(offer->bannerDevice(NewControllerOffer::kPluginConfigKey), std::nullopt);
    }
}

TEST(NewControllerOffer, NotNowLastsUntilUnpluggedOrRestarted) {
    OfferFixture f;
    f.plugged = {kLaunchpad};
    auto offer = f.make();
    offer->snooze(kLaunchpadDevice);
    EXPECT_TRUE(offer->devices()->empty());

    f.replug({kLaunchpad});
    EXPECT_TRUE(offer->devices()->empty()) << "still plugged in";
    f.replug({});
    f.replug({kLaunchpad});
    EXPECT_EQ(*offer->devices(), std::vector<Device>{kLaunchpadDevice}) << "plugged in again";

    offer->snooze(kLaunchpadDevice);
    EXPECT_EQ(*f.make()->devices(), std::vector<Device>{kLaunchpadDevice}) << "after a restart";
    EXPECT_FALSE(f.defaults.contains(NewControllerOffer::kDismissedKey));
}

TEST(NewControllerOffer, DontAskAgainIsStoredSortedAndLastsAcrossRestarts) {
    OfferFixture f;
    f.plugged = {kLaunchpad, kKeystep, {"Arturia & Co", "Arturia Port"}};
    auto offer = f.make();
    offer->dismiss(kLaunchpadDevice);
    offer->dismiss({"Arturia & Co", "Arturia Port"});
    offer->dismiss(kKeystepDevice);
    EXPECT_EQ(f.defaults.stringValue(NewControllerOffer::kDismissedKey),
              R"(["Arturia & Co","KeyStep","Launchpad"])");
    EXPECT_TRUE(f.make()->devices()->empty());
    // By name: the same device on another port is not offered either.
    f.replug({{"Launchpad", "Launchpad MIDI 2"}});
    EXPECT_TRUE(offer->devices()->empty());
}

TEST(NewControllerOffer, AnUnreadableDismissedListCountsAsEmpty) {
    for (const char* stored : {"not json", R"({"a":1})", R"(["a", 2])"}) {
        OfferFixture f;
        f.defaults.setString(NewControllerOffer::kDismissedKey, stored);
        f.plugged = {kLaunchpad};
        EXPECT_EQ(f.make()->devices()->size(), 1u) << stored;
    }
}

TEST(NewControllerOffer, AddForgetsTheDeviceThenRequestsItsPortThenOpensThePage) {
    OfferFixture f;
    f.plugged = {kLaunchpad, kKeystep};
    auto offer = f.make();
    std::vector<std::string> steps;
    auto watchDevices = offer->devices().changed.connect(
        [&](const std::vector<Device>&) { steps.push_back("devices"); });
    auto watchPort = offer->requestedPort.changed.connect(
        [&](const std::optional<std::string>& port) { steps.push_back("port " + *port); });
    offer->add(kKeystepDevice, [&] {
        steps.push_back("open, stored " +
                        f.defaults.stringValue(NewControllerOffer::kDismissedKey).value_or(""));
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"devices", "port KeyStep Port 1",
                                               R"(open, stored ["KeyStep"])"}));
    EXPECT_EQ(*offer->devices(), std::vector<Device>{kLaunchpadDevice});
}

TEST(NewControllerOffer, AddingAnEntryOfItsOwnListRequestsThatEntrysPort) {
    OfferFixture f;
    f.plugged = {kKeystep, kLaunchpad};
    auto offer = f.make();
    // The menu hands over the listed entry itself, which the refresh replaces.
    offer->add(offer->devices()->front(), {});
    EXPECT_EQ(*offer->requestedPort, kKeystep.port);
    EXPECT_EQ(*offer->devices(), std::vector<Device>{kLaunchpadDevice});
}

TEST(NewControllerOffer, ARescanThatChangesNothingPublishesNothing) {
    OfferFixture f;
    f.plugged = {kLaunchpad};
    auto offer = f.make();
    int published = 0;
    auto watch = offer->devices().changed.connect([&](const auto&) { ++published; });
    f.replug({kLaunchpad});
    EXPECT_EQ(published, 0);
    f.replug({{"Launchpad", "Launchpad MIDI 2"}});
    EXPECT_EQ(published, 1) << "a port change is a change";
    // The refresh waits for the next loop turn.
    f.plugged = {};
    f.rescanned.notify();
    EXPECT_EQ(offer->devices()->size(), 1u);
    f.scheduler.runDue();
    EXPECT_TRUE(offer->devices()->empty());
}

TEST(NewControllerOffer, MenuTitlesShowAmpersands) {
    EXPECT_EQ(NewControllerOffer::menuTitle({"Arturia & Co", "p"}), "Add Arturia && Co…");
}

}  // namespace
}  // namespace veldrin::new_controller_offer_tests
