#include "Veldrin/UI/Models/Settings/AppLinkModel.h"

#include "VeldrinCore/Targets/AppLink/AppLink.h"

namespace veldrin {

std::vector<AppLinkModel::Row> AppLinkModel::rows() const {
    std::vector<Row> rows;
    for (const AppLink::App* app : AppLink::byName(*link_.apps())) {
        const std::size_t count = app->controls.size();
        rows.push_back(
            {app->id, app->name,
             std::to_string(count) + (count == 1 ? " control" : " controls") + " · " + app->id,
             app->isConnected ? "Connected" : "Not running", !app->isConnected});
    }
    return rows;
}

Connection AppLinkModel::observe(std::function<void()> handler) {
    return link_.apps().changed.connect([handler = std::move(handler)](const auto&) { handler(); });
}

void AppLinkModel::forget(const std::string& id) {
    const AppLink::App* app = link_.app(id);
    if (!app || app->isConnected) return;
    link_.forget(id);
}

}  // namespace veldrin
