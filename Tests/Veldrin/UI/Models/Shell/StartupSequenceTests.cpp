#include "Veldrin/UI/Models/Shell/StartupSequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Support/InMemoryStore.h"
#include "Support/ManualScheduler.h"

namespace veldrin::startup_sequence_tests {
namespace {

// Records the steps in the order they run.
struct RecordingSteps : StartupSteps {
    std::vector<std::string> calls;
    bool firstRun = false;
    bool uaInUse = false;

    void applyAppearance() override { calls.push_back("appearance"); }
    void migrateSettings() override { calls.push_back("migrate"); }
    bool isFirstRun() override {
        calls.push_back("firstRun?");
        return firstRun;
    }
    void makeDeviceManager() override { calls.push_back("devices"); }
    bool usesUA() override { return uaInUse; }
    void loadUACatalog() override { calls.push_back("uaCatalog"); }
    void installLearnCallback() override { calls.push_back("learn"); }
    void makeStatusItem() override { calls.push_back("statusItem"); }
    void importEarlyFiles() override { calls.push_back("importEarly"); }
    void showWelcome() override { calls.push_back("welcome"); }
    void installMainMenu() override { calls.push_back("menu"); }
};

TEST(StartupSequence, RunsTheStepsInOrderAndImportsEarlyFilesThreeSecondsLater) {
    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    RecordingSteps steps;
    steps.firstRun = true;
    StartupSequence sequence{steps, defaults, scheduler};
    sequence.run();
    EXPECT_EQ(steps.calls,
              (std::vector<std::string>{"appearance", "migrate", "firstRun?", "devices",
                                        "uaCatalog", "learn", "statusItem", "welcome", "menu"}));

    steps.calls.clear();
    scheduler.advance(2.99);
    EXPECT_TRUE(steps.calls.empty());
    scheduler.advance(0.01);
    EXPECT_EQ(steps.calls, std::vector<std::string>{"importEarly"});
}

TEST(StartupSequence, LeavesTheUACatalogUnloadedOnlyWhenUnusedAndTheOfferDismissed) {
    const struct {
        const char* name;
        bool uaInUse;
        std::optional<bool> dismissed;
        bool loads;
    } cases[] = {
        {"unused, offer never answered", false, std::nullopt, true},
        {"unused, offer not dismissed", false, false, true},
        {"unused, offer dismissed", false, true, false},
        {"in use, offer dismissed", true, true, true},
    };
    for (const auto& c : cases) {
        test::ManualScheduler scheduler;
        test::InMemoryStore defaults;
        if (c.dismissed) defaults.setBool(StartupSequence::kUAMapOfferDismissedKey, *c.dismissed);
        RecordingSteps steps;
        steps.uaInUse = c.uaInUse;
        StartupSequence{steps, defaults, scheduler}.run();
        const bool loaded =
            std::find(steps.calls.begin(), steps.calls.end(), "uaCatalog") != steps.calls.end();
        EXPECT_EQ(loaded, c.loads) << c.name;
    }
}

TEST(StartupSequence, ShowsTheWelcomeOnFirstRunOrWhenAsked) {
    const struct {
        const char* name;
        bool firstRun;
        std::optional<bool> showWelcome;
        bool shows;
    } cases[] = {
        {"first run", true, std::nullopt, true},
        {"asked", false, true, true},
        {"neither", false, std::nullopt, false},
        {"asked not to", false, false, false},
    };
    for (const auto& c : cases) {
        test::ManualScheduler scheduler;
        test::InMemoryStore defaults;
        if (c.showWelcome) defaults.setBool(StartupSequence::kShowWelcomeKey, *c.showWelcome);
        RecordingSteps steps;
        steps.firstRun = c.firstRun;
        StartupSequence{steps, defaults, scheduler}.run();
        const bool shown =
            std::find(steps.calls.begin(), steps.calls.end(), "welcome") != steps.calls.end();
        EXPECT_EQ(shown, c.shows) << c.name;
    }
}

TEST(StartupSequence, TheEarlyImportDoesNotOutliveTheSequence) {
    test::ManualScheduler scheduler;
    test::InMemoryStore defaults;
    RecordingSteps steps;
    auto sequence = std::make_unique<StartupSequence>(steps, defaults, scheduler);
    sequence->run();
    sequence.reset();
    steps.calls.clear();
    scheduler.advance(5);
    EXPECT_TRUE(steps.calls.empty());
}

}  // namespace
}  // namespace veldrin::startup_sequence_tests
