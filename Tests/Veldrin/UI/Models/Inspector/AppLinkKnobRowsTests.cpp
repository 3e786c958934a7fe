#include "Veldrin/UI/Models/Inspector/AppLinkKnobRows.h"

#include <gtest/gtest.h>

#include "Veldrin/UI/Models/Inspector/InspectorFixture.h"
#include "Veldrin/UI/Models/Inspector/KnobRowsTesting.h"

namespace veldrin::test::app_link_knob_rows_tests {
namespace {

AppLink::Control control(std::string id, AppLink::Kind kind,
                         std::optional<std::string> group = std::nullopt, bool readOnly = false) {
    AppLink::Control c;
    c.id = id;
    c.name = "N" + id;
    c.kind = kind;
    c.group = std::move(group);
    c.readOnly = readOnly;
    return c;
}

AppLink::App app(std::string id, std::string name, bool connected,
                 std::vector<AppLink::Control> controls = {}) {
    return {std::move(id), std::move(name), std::move(controls), connected};
}

std::map<std::string, AppLink::App> apps() {
    using K = AppLink::Kind;
    std::map<std::string, AppLink::App> all;
    for (AppLink::App a :
         {app("org.b", "beta", true,
              {control("v", K::level, "Mix"), control("m", K::meter), control("s", K::steps, "Mix"),
               control("t", K::toggle, std::nullopt, true), control("b", K::button, "Go"),
               control("r", K::level, "Go", true)}),
          app("org.a", "Alpha & Co", false), app("org.c", "ALPHA & Co", true),
          app("org.d", "Zed", true)}) {
        all[a.id] = a;
    }
    return all;
}

AppConfig linkAt(std::int64_t id, std::string app, std::string control = {},
                 std::string kind = {}) {
    return configWith(id, [&](EncoderMapping& m) {
        m.kind = TargetKind::appLink;
        m.linkApp = app;
        m.linkControl = control;
        m.linkKind = kind;
    });
}

std::vector<KnobRow> rowsOf(InspectorFixture& x,
                            const std::map<std::string, AppLink::App>& known = apps()) {
    return AppLinkKnobRows(KnobRowsContext::of(*x.engine, x.at(0)), known).rows();
}

TEST(AppLinkKnobRows, WithNoAppKnownOnlyTheSentence) {
    InspectorFixture x(linkAt(0, "org.b", "v", "level"));
    const auto rows = rowsOf(x, {});
    ASSERT_EQ(keysOf(rows), (Texts{"noApps"}));
    EXPECT_EQ(rows[0].control, KnobRow::Control::caption);
    EXPECT_EQ(rows[0].value,
              "No app has offered its controls yet. Apps that support Veldrin appear here once "
              "they're open.");
}

TEST(AppLinkKnobRows, AppsByNameIgnoringCaseWithTheStoredOneLast) {
    InspectorFixture x;
    x.assign(0, TargetKind::appLink);
    auto rows = rowsOf(x);
    EXPECT_EQ(keysOf(rows), (Texts{"app"}));
    // Equal names keep the order they came in (by id here).
    EXPECT_EQ(entriesOf(rows[0]),
              (Texts{"Choose… ✓", "Alpha && Co (not running)", "ALPHA && Co", "beta", "Zed"}));

    InspectorFixture forgotten(linkAt(0, "org.gone", "x", "button"));
    rows = rowsOf(forgotten);
    EXPECT_EQ(keysOf(rows), (Texts{"app"}));
    EXPECT_EQ(entriesOf(rows[0]),
              (Texts{"Alpha && Co (not running)", "ALPHA && Co", "beta", "Zed", "org.gone ✓"}));
}

TEST(AppLinkKnobRows, ControlsInGroupsByFirstAppearanceWithTheirKinds) {
    InspectorFixture x(linkAt(0, "org.b"));
    const auto controls = rowOf(rowsOf(x), "control");
    EXPECT_EQ(entriesOf(controls),
              (Texts{"Choose… ✓", "[Mix]", "Nv", "Ns (steps)", "[]", "Nm (meter)", "Nt (on/off)",
                     "[Go]", "Nb (press)", "Nr (read-only)"}));

    InspectorFixture gone(linkAt(0, "org.b", "old", "toggle"));
    EXPECT_EQ(entriesOf(rowOf(rowsOf(gone), "control")).back(), "old (gone) ✓");
    EXPECT_EQ(gone.mapping(0).linkKind, "toggle");
}

// Each choice is one write from the mapping as it stands: an app clears the control and its
// kind, a control stores its kind; choosing what is chosen changes nothing.
TEST(AppLinkKnobRows, ChoicesWriteTheAppOrTheControlWithItsKind) {
    InspectorFixture x(linkAt(0, "org.b", "s", "steps"));
    const ConfigWrites writes(*x.engine);
    choose(rowOf(rowsOf(x), "control"), "Nb (press)");
    EXPECT_EQ(x.mapping(0).linkControl, "b");
    EXPECT_EQ(x.mapping(0).linkKind, "button");
    choose(rowOf(rowsOf(x), "app"), "beta");
    choose(rowOf(rowsOf(x), "control"), "Nb (press)");
    EXPECT_EQ(writes.count, 1);

    choose(rowOf(rowsOf(x), "app"), "Zed");
    EXPECT_EQ(x.mapping(0).linkApp, "org.d");
    EXPECT_EQ(x.mapping(0).linkControl, "");
    EXPECT_EQ(x.mapping(0).linkKind, "");
    EXPECT_EQ(writes.count, 2);
    EXPECT_EQ(entriesOf(rowOf(rowsOf(x), "control")), (Texts{"Choose… ✓"}));
}

}  // namespace
}  // namespace veldrin::test::app_link_knob_rows_tests
