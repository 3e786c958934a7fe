#include "Veldrin/UI/Models/Settings/DeviceScenesModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Support/SettingsSectionsFixture.h"
#include "VeldrinCore/Engine/EngineScenes.h"

namespace veldrin::test::device_scenes_model_tests {
namespace {

using Banks = DeviceScenesModel::Banks;
using Set = std::set<std::int64_t>;

class DeviceScenesModelTests : public ::testing::Test, protected SettingsSectionsFixture {
  protected:
    DeviceScenesModelTests()
        : model(make().main(), false,
                [](double takenAt) { return "t" + std::to_string(takenAt); }) {
        watches = model.observe([this] { ++redraws; });
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& row : model.rows()) found.push_back(row.name + (row.isCurrent ? "*" : ""));
        return found;
    }
    EngineScenes& scenes() { return engine("Twister").scenes(); }

    DeviceScenesModel model;
    std::vector<Connection> watches;
    int redraws = 0;
};

TEST_F(DeviceScenesModelTests, ANewSceneCoversAllBanksRecallsAndGoesOnTopAsTheLastUsed) {
    EXPECT_TRUE(model.rows().empty());
    EXPECT_EQ(model.title(), "Scenes");
    model.newScene();
    model.newScene();
    model.newScene();
    EXPECT_EQ(names(), (std::vector<std::string>{"Scene 3*", "Scene 2", "Scene 1"}));
    const DeviceScenesModel::Row top = model.rows().front();
    EXPECT_TRUE(top.recallsTargets);
    for (const auto& chip : top.chips) EXPECT_TRUE(chip.isIncluded) << chip.bank;
    const LEDSnapshot& saved = scenes().snapshots()->back();
    EXPECT_FALSE(saved.banks.has_value());
    EXPECT_EQ(top.summary, std::to_string(saved.rings.size()) + " knobs · saved t" +
                               std::to_string(saved.takenAt));
    EXPECT_EQ(top.deleteLabel, "Delete Scene 3");
    EXPECT_GT(redraws, 0);

    model.restore(model.rows().back().id);
    EXPECT_EQ(names(), (std::vector<std::string>{"Scene 3", "Scene 2", "Scene 1*"}));
    model.remove(model.rows().front().id);
    EXPECT_EQ(model.rows().size(), 2u);
}

TEST_F(DeviceScenesModelTests, PressingAChipTakesItsBankInOrOutAndNoneOrAllMeanAllBanks) {
    struct Case {
        Banks before;
        int bank;
        Banks after;
    };
    for (const Case& c : {Case{std::nullopt, 1, Set{0, 2, 3}}, Case{Set{0}, 0, std::nullopt},
                          Case{Set{0, 1, 2}, 3, std::nullopt}, Case{Set{0, 2}, 2, Set{0}},
                          Case{Set{0, 2, 3}, 1, std::nullopt}}) {
        EXPECT_EQ(DeviceScenesModel::toggled(c.before, c.bank), c.after)
            << "bank " << c.bank << " from " << (c.before ? c.before->size() : 4) << " banks";
    }

    model.newScene();
    const Uuid id = model.rows().front().id;
    model.toggleBank(id, 1);
    EXPECT_EQ(scenes().snapshot(id)->banks, (Set{0, 2, 3}));
    const auto chips = model.rows().front().chips;
    EXPECT_TRUE(chips[0].isIncluded);
    EXPECT_FALSE(chips[1].isIncluded);
    EXPECT_EQ(chips[1].name, "Bank 2");

    model.setRecallsTargets(id, false);
    EXPECT_FALSE(scenes().snapshot(id)->recallsTargets);
}

TEST_F(DeviceScenesModelTests, ChipsNameTheBanksTrimmedAndNamesAreStoredAsTyped) {
    engine("Twister").modifyConfig([](AppConfig& config) {
        config.bankNames = {" Drums ", "Keys", "", "\t"};
    });
    model.newScene();
    const DeviceScenesModel::Row row = model.rows().front();
    EXPECT_EQ(row.chips[0].name, "Drums");
    EXPECT_EQ(row.chips[0].help,
              "Include Drums. Removing a bank applies right away; an added bank is captured on "
              "the next Update.");
    EXPECT_EQ(row.chips[2].name, "Bank 3");
    EXPECT_EQ(row.chips[3].name, "Bank 4");

    model.rename(row.id, "");
    EXPECT_EQ(scenes().snapshot(row.id)->name, "") << "an empty name is kept";
    model.rename(row.id, " Live set ");
    EXPECT_EQ(model.rows().front().name, " Live set ");
    model.rename(Uuid::fromString("00000000-0000-0000-0000-000000000001").value(), "gone");
    EXPECT_EQ(model.rows().size(), 1u);
}

TEST_F(DeviceScenesModelTests, TheTitleNamesTheControllerOnlyWithMoreThanOneAvailable) {
    EXPECT_TRUE(DeviceScenesModel::showsDevice(*devices));
    EXPECT_EQ(DeviceScenesModel(engine("Pads"), true, {}).title(), "Pads Scenes");

    SettingsSectionsFixture alone;
    alone.make({controllerModel(soloLayout())});
    EXPECT_FALSE(DeviceScenesModel::showsDevice(*alone.devices));
}

TEST(DeviceScenesModelDates, DatesUseTheAbbreviatedDateAndShortenedTimeOfTheLocale) {
    // 2024-03-05 14:07 UTC.
    const double takenAt = 1709647620.0 - kSecondsFrom1970To2001;
    const std::string english = DeviceScenesModel::dateText(takenAt, "en_US", "UTC");
    EXPECT_EQ(english.substr(0, 13), "Mar 5, 2024, ");
    EXPECT_NE(english.find("2:07"), std::string::npos) << english;
    const std::string german = DeviceScenesModel::dateText(takenAt, "de_DE", "UTC");
    EXPECT_EQ(german, "05.03.2024, 14:07");
}

}  // namespace
}  // namespace veldrin::test::device_scenes_model_tests
