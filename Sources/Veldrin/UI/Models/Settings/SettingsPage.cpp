#include "Veldrin/UI/Models/Settings/SettingsPage.h"

#include <string_view>

namespace veldrin {

std::optional<std::string> SettingsPage::controllerID() const {
    if (const auto* page = std::get_if<Controller>(&value_)) return page->id;
    if (const auto* page = std::get_if<EditController>(&value_)) return page->id;
    return std::nullopt;
}

std::optional<ControlPage> SettingsPage::controlPage() const {
    if (const auto* page = std::get_if<Control>(&value_)) return page->page;
    return std::nullopt;
}

std::size_t SettingsPage::hash() const {
    std::size_t seed = std::hash<std::size_t>{}(value_.index());
    const auto combine = [&seed](std::size_t part) {
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    if (auto id = controllerID()) combine(std::hash<std::string>{}(*id));
    if (auto page = controlPage()) combine(std::hash<std::string_view>{}(rawValue(*page)));
    return seed;
}

}  // namespace veldrin
