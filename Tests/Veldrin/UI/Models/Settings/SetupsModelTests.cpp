#include "Veldrin/UI/Models/Settings/SetupsModel.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Support/EngineFixture.h"

namespace veldrin::test::setups_model_tests {
namespace {

class SetupsModelTests : public ::testing::Test, protected EngineFixture {
  protected:
    std::vector<std::string> names() const {
        std::vector<std::string> names;
        for (const auto& row : model.shown().rows) names.push_back(row.name);
        return names;
    }
    // Each row's name, with "*" for the setup in use.
    std::vector<std::string> marks() const {
        std::vector<std::string> marks;
        for (const auto& row : model.shown().rows) {
            marks.push_back(row.name + (row.isActive ? " *" : ""));
        }
        return marks;
    }
    SetupsModel::Row row(std::size_t index) const { return model.shown().rows.at(index); }

    void save(const std::string& typed = "") {
        model.setNewName(typed);
        model.save();
    }

    // Chooses the entry titled `title` of a row's menu, as the user would.
    static void choose(const std::vector<MenuEntry>& menu, const std::string& title) {
        for (const MenuEntry& entry : menu) {
            if (entry.title == title) return entry.action();
        }
        FAIL() << "no entry " << title;
    }
    static std::vector<std::string> titles(const std::vector<MenuEntry>& menu) {
        std::vector<std::string> titles;
        for (const MenuEntry& entry : menu) {
            if (entry.kind == MenuEntry::Kind::separator) {
                titles.push_back("-");
            } else {
                titles.push_back(entry.title + (entry.isChecked ? " ✓" : ""));
            }
        }
        return titles;
    }

    ControlEngine& twister = make();
    SetupsModel model{twister, &workspace};
};

TEST_F(SetupsModelTests, TheFirstSaveMakesTheStandardSetupAndTheNextOnesAreNumbered) {
    auto shown = model.shown();
    EXPECT_TRUE(shown.rows.empty());
    EXPECT_EQ(shown.placeholder, "Standard Setup");
    EXPECT_EQ(shown.saveTitle, "Save as a Setup");

    save();
    EXPECT_EQ(marks(), std::vector<std::string>{"Standard Setup *"});
    shown = model.shown();
    EXPECT_EQ(shown.placeholder, "Setup 2");
    EXPECT_EQ(shown.saveTitle, "Save as a New Setup");
    EXPECT_EQ(shown.rows[0].deleteTitle, "Delete \u201CStandard Setup\u201D");

    save(" \tLive Set  ");
    save("   ");
    EXPECT_EQ(marks(), (std::vector<std::string>{"Standard Setup", "Live Set", "Setup 3 *"}))
        << "typed names lose their spaces and tabs; a blank one takes the default";
    EXPECT_EQ(model.newName(), "") << "the field is emptied after each save";
}

TEST_F(SetupsModelTests, TheDefaultNameCountsSetupsEvenWhenTheNameIsTaken) {
    save();
    save();
    save();
    model.remove(row(1).id);
    ASSERT_EQ(names(), (std::vector<std::string>{"Standard Setup", "Setup 3"}));
    EXPECT_EQ(model.shown().placeholder, "Setup 3");
    save();
    EXPECT_EQ(names(), (std::vector<std::string>{"Standard Setup", "Setup 3", "Setup 3"}));
}

TEST_F(SetupsModelTests, RenamingKeepsTheSetupInUseAndTakesTheTextAsTyped) {
    save("Mixing");
    model.rename(row(0).id, "");
    EXPECT_EQ(marks(), std::vector<std::string>{" *"});
    model.rename(row(0).id, " Live ");
    EXPECT_EQ(marks(), std::vector<std::string>{" Live  *"});
    model.rename(Uuid(), "nobody");
    EXPECT_EQ(names(), std::vector<std::string>{" Live "});
}

TEST_F(SetupsModelTests, DeletingTheSetupInUseLeavesOnlySwitchesAndASwitchKeepsTheControls) {
    save("A");
    save("B");
    model.remove(row(1).id);
    EXPECT_EQ(marks(), std::vector<std::string>{"A"});
    model.switchTo(row(0).id);
    EXPECT_EQ(marks(), (std::vector<std::string>{"My Setup", "A *"}))
        << "the controls in use are kept as a new setup at the top";
}

TEST_F(SetupsModelTests, TheBanksMenuTogglesBanksAndNamesThem) {
    save();
    auto first = row(0);
    EXPECT_EQ(first.banksText, "All banks");
    EXPECT_EQ(titles(first.banksMenu), (std::vector<std::string>{"All Banks ✓", "-", "Bank 1",
                                                                 "Bank 2", "Bank 3", "Bank 4"}));
    choose(first.banksMenu, "Bank 2");
    EXPECT_EQ(row(0).banksText, "Bank 2");
    choose(row(0).banksMenu, "Bank 4");
    EXPECT_EQ(row(0).banksText, "Bank 2, Bank 4");
    EXPECT_EQ(
        titles(row(0).banksMenu),
        (std::vector<std::string>{"All Banks", "-", "Bank 1", "Bank 2 ✓", "Bank 3", "Bank 4 ✓"}));
    choose(row(0).banksMenu, "Bank 2");
    choose(row(0).banksMenu, "Bank 4");
    EXPECT_EQ(row(0).banksText, "All banks") << "unticking the last bank covers every bank";

    choose(row(0).banksMenu, "Bank 1");
    choose(row(0).banksMenu, "All Banks");
    EXPECT_EQ(row(0).banksText, "All banks");
    choose(row(0).banksMenu, "All Banks");
    EXPECT_EQ(row(0).banksText, "All banks") << "choosing it again changes nothing";

    engine->modifyConfig([](AppConfig& config) { config.bankNames[2] = "  Drums & Bass\t"; });
    choose(row(0).banksMenu, "Drums && Bass");
    EXPECT_EQ(row(0).banksText, "Drums & Bass");

    for (const std::set<std::int64_t>& stored : {std::set<std::int64_t>{}, {4, 7}}) {
        engine->setups().setBanks(stored, row(0).id);
        EXPECT_EQ(row(0).banksText, "No banks");
    }
}

TEST_F(SetupsModelTests, TheAppMenuOffersTheFixedAppsThenTheRunningOnesByName) {
    workspace.running = {
        {"zed.desktop", "zed"},
        {"veldrin.desktop", "Veldrin"},
        {"ableton-live.desktop", "Ableton Live 12"},
        {"org.gnome.Terminal.desktop", "Terminal"},
        {"firefox.desktop", "Firefox"},
        {"audacity.desktop", "\u00C9dit"},
        {"bitwig.desktop", "Bitwig"},
    };
    save();
    const auto apps = model.apps();
    std::vector<std::string> shown;
    for (const auto& app : apps) shown.push_back(app.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"Ableton Live", "OBS", "UA Console", "Bitwig",
                                               "Firefox", "Terminal", "zed", "\u00C9dit"}))
        << "by code points: upper case first, letters with accents after";
    EXPECT_EQ(titles(row(0).appMenu).front(), "Only when chosen ✓");
    EXPECT_EQ(row(0).appText, "Only when chosen");

    choose(row(0).appMenu, "While Firefox runs");
    EXPECT_EQ(engine->setups().setup(row(0).id)->whileRunning, "firefox.desktop");
    EXPECT_EQ(row(0).appText, "While Firefox runs");
    choose(row(0).appMenu, "While Ableton Live runs");
    EXPECT_EQ(row(0).appText, "While Ableton Live runs");
    const auto menu = titles(row(0).appMenu);
    EXPECT_EQ(std::count(menu.begin(), menu.end(), "While Ableton Live runs ✓"), 1);
    choose(row(0).appMenu, "Only when chosen");
    EXPECT_FALSE(engine->setups().setup(row(0).id)->whileRunning);
}

TEST_F(SetupsModelTests, AnAppNotRunningIsNamedByTheDesktopElseByItsIdentifier) {
    save();
    const Uuid id = row(0).id;
    engine->setups().setWhileRunning("com.uaudio.console", id);
    EXPECT_EQ(row(0).appText, "While UA Console runs");
    workspace.names["gimp.desktop"] = "GNU Image Manipulation Program";
    engine->setups().setWhileRunning("gimp.desktop", id);
    EXPECT_EQ(row(0).appText, "While GNU Image Manipulation Program runs");
    engine->setups().setWhileRunning("gone.desktop", id);
    EXPECT_EQ(row(0).appText, "While gone.desktop runs");
    EXPECT_EQ(titles(row(0).appMenu)[0], "Only when chosen");
}

TEST_F(SetupsModelTests, TheRowsFollowTheEngineWhoeverChangesIt) {
    int redraws = 0;
    const auto observers = model.observe([&] { ++redraws; });
    save("A");
    const int afterSave = redraws;
    EXPECT_GE(afterSave, 1);
    engine->setups().saveSetup("B");
    EXPECT_GT(redraws, afterSave);
    EXPECT_EQ(marks(), (std::vector<std::string>{"A", "B *"}));
}

}  // namespace
}  // namespace veldrin::test::setups_model_tests
