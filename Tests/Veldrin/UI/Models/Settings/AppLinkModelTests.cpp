#include "Veldrin/UI/Models/Settings/AppLinkModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/AppLinkKnobRows.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"
#include "VeldrinCore/Targets/AppLink/AppLinkFixture.h"

namespace veldrin::test::app_link_model_tests {
namespace {

class AppLinkModelTests : public AppLinkFixture {
  protected:
    void SetUp() override {
        link = makeLink();
        link->start();
        model = std::make_unique<AppLinkModel>(*link);
        watch = model->observe([this] { ++redraws; });
    }

    std::unique_ptr<AppLink> link;
    std::unique_ptr<AppLinkModel> model;
    Connection watch;
    int redraws = 0;
};

TEST_F(AppLinkModelTests, AppsAreListedByNameWhateverTheCaseWithTheirControlsAndState) {
    EXPECT_TRUE(model->rows().empty());
    connectApp("org.example.beta", "beta", {});
    FakeStreamSocket* alpha =
        connectApp("org.example.alpha", "Alpha", {control("gain", "level", 0.5)});
    connectApp("org.example.Zed", "zed", {control("a", "button"), control("b", "toggle")});
    alpha->peerShutsDownWrite();

    const std::vector<AppLinkModel::Row> expected{
        {"org.example.alpha", "Alpha", "1 control · org.example.alpha", "Not running", true},
        {"org.example.beta", "beta", "0 controls · org.example.beta", "Connected", false},
        {"org.example.Zed", "zed", "2 controls · org.example.Zed", "Connected", false},
    };
    EXPECT_EQ(model->rows(), expected);
    EXPECT_GE(redraws, 4) << "every connection and disconnection redraws";
}

TEST_F(AppLinkModelTests, ThePageAndAKnobsAppMenuListTheAppsInOneOrder) {
    // Names ignore case and read digits one by one; equal names keep the order of their ids.
    const struct {
        const char* id;
        const char* name;
    } apps[] = {
        {"org.example.a", "App 9"}, {"org.example.b", "App 10"}, {"org.example.c", "app 10"},
        {"org.example.d", "APP 1"}, {"org.example.e", "beta"},   {"org.example.f", "Beta 2"},
        {"org.example.g", "App 1"},
    };
    for (const auto& app : apps) ASSERT_NE(connectApp(app.id, app.name, {}), nullptr) << app.id;

    const Texts expected{"APP 1", "App 1", "App 10", "app 10", "App 9", "beta", "Beta 2"};
    Texts page;
    for (const AppLinkModel::Row& row : model->rows()) page.push_back(row.name);
    EXPECT_EQ(page, expected);

    const std::vector<KnobRow> knob = AppLinkKnobRows(KnobRowsContext{}, *link->apps()).rows();
    Texts menu = entriesOf(rowOf(knob, "app"));
    ASSERT_FALSE(menu.empty());
    menu.erase(menu.begin());  // "Choose…", while the knob names no app
    EXPECT_EQ(menu, expected);
}

TEST_F(AppLinkModelTests, ForgetRemovesARememberedAppButNeverOneThatHasConnectedSince) {
    FakeStreamSocket* mixer = connectApp("org.example.Mixer", "Mixer", {control("gain", "level")});
    mixer->peerShutsDownWrite();
    ASSERT_TRUE(model->rows().at(0).canForget);

    // It starts again between the list being drawn and the click.
    connectApp("org.example.Mixer", "Mixer", {control("gain", "level")});
    model->forget("org.example.Mixer");
    ASSERT_EQ(model->rows().size(), 1u) << "a connected app is never forgotten";
    EXPECT_EQ(model->rows()[0].state, "Connected");

    sockets.lastConnection->peerShutsDownWrite();
    model->forget("org.example.Mixer");
    EXPECT_TRUE(model->rows().empty());
    model->forget("org.example.Unknown");  // nothing to do
}

}  // namespace
}  // namespace veldrin::test::app_link_model_tests
