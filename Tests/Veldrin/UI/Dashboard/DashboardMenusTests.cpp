#include "Support/FakeLoginService.h"
#include "Veldrin/UI/Dashboard/DashboardMenus.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <optional>
#include <string>
#include <vector>

#include "Support/DeviceManagerFixture.h"
#include "Veldrin/UI/Common/MenuFiller.h"
#include "Veldrin/UI/Models/Common/MenuEntryText.h"
#include "Veldrin/UI/Models/Dashboard/DeviceWindows.h"
#include "Veldrin/UI/Models/Dashboard/FaceZoom.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/MoreMenu.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Dashboard/ScenesMenu.h"
#include "Veldrin/UI/Models/Shell/LoginItem.h"
#include "Veldrin/UI/Models/Shell/Updater.h"
#include "Veldrin/UI/Shell/AppearanceApplier.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Platform/DesktopColorScheme.h"

namespace veldrin {
namespace {

void snapshot(const QImage& image, const QString& name) {
    QDir().mkpath(VELDRIN_UI_SNAPSHOT_DIR);
    image.save(QStringLiteral(VELDRIN_UI_SNAPSHOT_DIR "/") + name + ".png");
}

// A filled menu in the lines `test::menuText` gives for a model's entries.
void describe(const QMenu& menu, const std::string& indent, std::vector<std::string>& lines) {
    for (QAction* action : menu.actions()) {
        const std::string text = action->text().toStdString();
        if (action->isSeparator()) {
            lines.push_back(indent + (text.empty() ? "---" : "# " + text));
        } else if (action->menu()) {
            lines.push_back(indent + "> " + text);
            describe(*action->menu(), indent + "  ", lines);
        } else {
            std::string line = text;
            if (action->isCheckable()) line = (action->isChecked() ? "[x] " : "[ ] ") + line;
            if (!action->isEnabled()) line = "(" + line + ")";
            lines.push_back(indent + line);
        }
    }
}

std::vector<std::string> describe(const QMenu& menu) {
    std::vector<std::string> lines;
    describe(menu, "", lines);
    return lines;
}

QAction* actionTitled(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
        if (action->menu()) {
            if (QAction* inner = actionTitled(*action->menu(), title)) return inner;
        }
    }
    return nullptr;
}

using RegisteringLoginService = test::FakeLoginService;

class FixedColorScheme : public DesktopColorScheme {
  public:
    bool prefersDark() const override { return false; }
};

// Two controllers connected (the Twister and "KK"), seen from a controller window.
struct MenusFixture : test::DeviceManagerFixture {
    DeviceWindows windows{defaults};
    PanelState panel{defaults, std::string("Twister")};
    KnobSelection selection{defaults, std::string("Twister")};
    RegisteringLoginService loginService;
    LoginItem loginItem{loginService};
    FaceZoom faceZoom{defaults};
    Updater updater{defaults};
    std::vector<std::string> toggled;
    int manageScenes = 0;

    MenusFixture() {
        make();
        connect("Twister");
        connect("KK");
        windows.toggle = [this](ControlEngine& e) { toggled.push_back(e.layout().shortName); };
    }

    DashboardMenus::Objects objects() {
        return {[this]() -> ControlEngine& { return engine("Twister"); },
                *manager,
                windows,
                panel,
                selection,
                loginItem,
                faceZoom,
                &updater};
    }

    DashboardMenuCallbacks callbacks() {
        DashboardMenuCallbacks c;
        c.openScenesSettings = [this] { ++manageScenes; };
        return c;
    }
};

TEST(DashboardMenus, TheDeviceMenuHasItsSectionsSubmenuAndChecks) {
    MenusFixture fixture;
    fixture.engine("Twister").setups().saveSetup("Live & Loud");
    QMenu menu;
    DashboardMenus::devicePopulator(fixture.objects(), fixture.callbacks())(menu);
    EXPECT_EQ(describe(menu),
              (std::vector<std::string>{
                  "# Show Here", "[x] Twister controller", "[ ] KK controller", "# Own Window",
                  "[ ] Twister controller", "[ ] KK controller", "> Not Connected",
                  "  Web controller", "# Twister Setups", "[x] Live && Loud", "Manage Setups…"}));

    // A marked entry's choice runs once and leaves the mark to the next fill.
    QAction* marked = actionTitled(menu, QStringLiteral("Live && Loud"));
    ASSERT_TRUE(marked);
    marked->trigger();
    actionTitled(menu, QStringLiteral("Web controller"))->trigger();
    EXPECT_EQ(fixture.toggled, (std::vector<std::string>{"Web"}));

    // With every connected controller in its own window, "Show Here" is empty and keeps its
    // title: sections are separators to Qt, which must not collapse them.
    for (const char* name : {"Twister", "KK"}) {
        fixture.windows.setOpen(name, true);
        fixture.manager->setWindowVisible(fixture.engine(name), true);
    }
    DashboardMenus::devicePopulator(fixture.objects(), fixture.callbacks())(menu);
    EXPECT_EQ(describe(menu),
              (std::vector<std::string>{"# Show Here", "# Own Window", "[x] Twister controller",
                                        "[x] KK controller", "> Not Connected", "  Web controller",
                                        "# Twister Setups", "[x] Live && Loud", "Manage Setups…"}));
    EXPECT_FALSE(menu.separatorsCollapsible());
    menu.adjustSize();
    snapshot(menu.grab().toImage(), "dashboard-menu-device-windows");
}

TEST(DashboardMenus, TheScenesAndMoreMenusShowTheirModelsEntries) {
    MenusFixture fixture;
    fixture.selection.setBank(2);
    fixture.engine("Twister").scenes().saveSnapshot(std::nullopt, std::nullopt, true);

    QMenu scenes;
    DashboardMenus::scenesPopulator(fixture.objects(), fixture.callbacks())(scenes);
    EXPECT_EQ(describe(scenes),
              (std::vector<std::string>{
                  "# Restore", "[x] Scene 1 · All banks", "# New scene", "From “Bank 3”",
                  "From All Banks", "Update “Scene 1” from the Knobs", "---", "Manage Scenes…"}));
    actionTitled(scenes, QStringLiteral("From “Bank 3”"))->trigger();
    EXPECT_EQ(fixture.engine("Twister").scenes().snapshots()->size(), 2u);
    actionTitled(scenes, QStringLiteral("Manage Scenes…"))->trigger();
    EXPECT_EQ(fixture.manageScenes, 1);

    QMenu more;
    DashboardMenus::morePopulator(fixture.objects(), fixture.callbacks())(more);
    const MoreMenu model({fixture.engine("Twister"), *fixture.manager, fixture.panel,
                          fixture.loginItem, fixture.faceZoom, &fixture.updater},
                         2, {});
    EXPECT_EQ(describe(more), test::menuText(model.entries()));
    EXPECT_TRUE(more.toolTipsVisible());
    EXPECT_EQ(actionTitled(more, QStringLiteral("Record MIDI Log"))->toolTip().toStdString(),
              test::entryTitled(model.entries(), "Record MIDI Log").toolTip);
    EXPECT_EQ(actionTitled(more, QStringLiteral("Wheel Speed"))->toolTip().toStdString(),
              test::entryTitled(model.entries(), "Wheel Speed").toolTip);

    // The toggle runs its action once: the LED test goes on, and the next fill ticks it.
    actionTitled(more, QStringLiteral("LED Test"))->trigger();
    EXPECT_TRUE(fixture.engine("Twister").isLEDTestEnabled());
    DashboardMenus::morePopulator(fixture.objects(), fixture.callbacks())(more);
    EXPECT_TRUE(actionTitled(more, QStringLiteral("LED Test"))->isChecked());
    fixture.engine("Twister").setLEDTestEnabled(false);
}

TEST(DashboardMenus, RefillingReplacesTheContentAndItsSubmenus) {
    MenusFixture fixture;
    QMenu menu;
    menu.addAction(QStringLiteral("left over"));
    const auto fill = DashboardMenus::morePopulator(fixture.objects(), fixture.callbacks());
    fill(menu);
    const auto first = describe(menu);
    const auto submenus = menu.findChildren<QMenu*>().size();
    fill(menu);
    fill(menu);
    EXPECT_EQ(describe(menu), first);
    EXPECT_EQ(menu.findChildren<QMenu*>().size(), submenus);
    EXPECT_EQ(actionTitled(menu, QStringLiteral("left over")), nullptr);
}

TEST(DashboardMenus, PicturesOfEachMenuLightAndDark) {
    MenusFixture fixture;
    fixture.engine("Twister").setups().saveSetup("Studio");
    fixture.engine("Twister").scenes().saveSnapshot(std::nullopt, std::set<std::int64_t>{0}, true);
    FixedColorScheme desktop;
    AppearanceApplier applier(desktop);
    const std::vector<std::pair<QString, DashboardMenus::Populator>> menus = {
        {QStringLiteral("device"),
         DashboardMenus::devicePopulator(fixture.objects(), fixture.callbacks())},
        {QStringLiteral("scenes"),
         DashboardMenus::scenesPopulator(fixture.objects(), fixture.callbacks())},
        {QStringLiteral("more"),
         DashboardMenus::morePopulator(fixture.objects(), fixture.callbacks())},
    };
    for (const auto appearance : {AppAppearance::light, AppAppearance::dark}) {
        applier.apply(appearance);
        const QString look = appearance == AppAppearance::dark ? "dark" : "light";
        for (const auto& [name, fill] : menus) {
            QMenu menu;
            fill(menu);
            menu.adjustSize();
            const QImage image = menu.grab().toImage();
            EXPECT_GT(image.height(), 100) << name.toStdString();
            snapshot(image, "dashboard-menu-" + name + "-" + look);
        }
    }
    applier.apply(AppAppearance::light);
}

}  // namespace
}  // namespace veldrin
