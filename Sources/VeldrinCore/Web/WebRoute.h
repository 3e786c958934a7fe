#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace veldrin {

// The web server's addresses: the pages, their files, the app's icon, the event stream, one
// control's details and the pages' commands. One table says for each its path, the page file it
// serves and whether it needs this run's page token.
enum class WebRoute { index, panel, controller, overlay, meters, file, icon, events, control, act };

struct WebRouteEntry {
    WebRoute route;
    std::string_view path;
    std::string_view page;  // the HTML file of a page; empty for the others
    bool needsToken;
};

struct WebRoutes {
    static constexpr std::array<WebRouteEntry, 9> entries{{
        {WebRoute::index, "/", "index.html", false},
        {WebRoute::panel, "/panel", "panel.html", false},
        {WebRoute::controller, "/controller", "controller.html", false},
        {WebRoute::overlay, "/overlay", "overlay.html", false},
        {WebRoute::meters, "/meters", "meters.html", false},
        {WebRoute::icon, "/favicon.ico", "", false},
        {WebRoute::events, "/events", "", true},
        {WebRoute::control, "/control", "", true},
        {WebRoute::act, "/act", "", true},
    }};

    // The route of `path`: one of the table, a built-in style sheet or script ("/<name>.css",
    // "/<name>.js"), or none.
    static std::optional<WebRouteEntry> find(std::string_view path);
};

}  // namespace veldrin
