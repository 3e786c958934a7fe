#include "Veldrin/UI/Models/Inspector/AppLinkKnobRows.h"

#include <algorithm>
#include <utility>

namespace veldrin {

AppLinkKnobRows::AppLinkKnobRows(KnobRowsContext context, std::map<std::string, AppLink::App> apps)
    : context_(std::move(context)), apps_(std::move(apps)) {}

std::vector<KnobRow> AppLinkKnobRows::rows() const {
    if (apps_.empty()) return {KnobRows::caption("noApps", kNoApps)};
    std::vector<KnobRow> rows{appRow()};
    const auto app = apps_.find(context_.mapping.linkApp);
    if (app != apps_.end()) rows.push_back(controlRow(app->second));
    return rows;
}

std::string AppLinkKnobRows::title(const AppLink::Control& control) {
    std::string text = menuLiteral(control.name);
    switch (control.kind) {
        case AppLink::Kind::level:
            return control.readOnly ? text + " (read-only)" : text;
        case AppLink::Kind::steps:
            return text + " (steps)";
        case AppLink::Kind::toggle:
            return text + " (on/off)";
        case AppLink::Kind::button:
            return text + " (press)";
        case AppLink::Kind::meter:
            return text + " (meter)";
    }
    return text;
}

KnobRow AppLinkKnobRows::appRow() const {
    const std::string& stored = context_.mapping.linkApp;
    auto entry = [&](std::string title, const std::string& app) {
        return MenuEntry::toggle(std::move(title), app == stored,
                                 [engine = context_.engine, id = context_.id, app] {
                                     if (engine) chooseApp(*engine, id, app);
                                 });
    };
    std::vector<MenuEntry> entries;
    if (stored.empty()) entries.push_back(entry(kChoose, {}));
    for (const AppLink::App* app : AppLink::byName(apps_)) {
        entries.push_back(
            entry(menuLiteral(app->name) + (app->isConnected ? "" : " (not running)"), app->id));
    }
    if (!stored.empty() && !apps_.contains(stored))
        entries.push_back(entry(menuLiteral(stored), stored));
    return KnobRows::menu("app", "App", std::move(entries));
}

KnobRow AppLinkKnobRows::controlRow(const AppLink::App& app) const {
    const std::string& stored = context_.mapping.linkControl;
    auto entry = [&](std::string title, const std::string& control) {
        const AppLink::Control* found = app.control(control);
        const std::string kind = found ? std::string(rawValue(found->kind)) : std::string();
        return MenuEntry::toggle(std::move(title), control == stored,
                                 [engine = context_.engine, id = context_.id, control, kind] {
                                     if (engine) chooseControl(*engine, id, control, kind);
                                 });
    };
    std::vector<MenuEntry> entries;
    if (stored.empty()) entries.push_back(entry(kChoose, {}));
    // One section per group, in the order the groups first occur.
    std::vector<std::string> groups;
    for (const AppLink::Control& control : app.controls) {
        const std::string group = control.group.value_or("");
        if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
    }
    for (const std::string& group : groups) {
        entries.push_back(MenuEntry::section(group));
        for (const AppLink::Control& control : app.controls) {
            if (control.group.value_or("") == group)
                entries.push_back(entry(title(control), control.id));
        }
    }
    if (!stored.empty() && !app.control(stored)) {
        entries.push_back(entry(menuLiteral(stored) + " (gone)", stored));
    }
    return KnobRows::menu("control", "Control", std::move(entries));
}

void AppLinkKnobRows::chooseApp(ControlEngine& engine, std::int64_t id, const std::string& app) {
    editMapping(engine, id, [&](EncoderMapping& m) {
        if (m.linkApp == app) return;
        m.linkApp = app;
        m.linkControl.clear();
        m.linkKind.clear();
    });
}

void AppLinkKnobRows::chooseControl(ControlEngine& engine, std::int64_t id,
                                    const std::string& control, const std::string& kind) {
    editMapping(engine, id, [&](EncoderMapping& m) {
        if (m.linkControl == control) return;
        m.linkControl = control;
        m.linkKind = kind;
    });
}

}  // namespace veldrin
