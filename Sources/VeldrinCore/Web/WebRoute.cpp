#include "VeldrinCore/Web/WebRoute.h"

#include "VeldrinCore/Web/WebPageFiles.h"

namespace veldrin {

std::optional<WebRouteEntry> WebRoutes::find(std::string_view path) {
    for (const WebRouteEntry& entry : entries) {
        if (entry.path == path) return entry;
    }
    if (!path.starts_with('/')) return std::nullopt;
    const std::string_view name = path.substr(1);
    if (!name.ends_with(".css") && !name.ends_with(".js")) return std::nullopt;
    for (const WebPageFile& file : webPageFiles()) {
        if (file.name == name) return WebRouteEntry{WebRoute::file, path, file.name, false};
    }
    return std::nullopt;
}

}  // namespace veldrin
