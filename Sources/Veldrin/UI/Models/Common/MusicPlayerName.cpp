#include "Veldrin/UI/Models/Common/MusicPlayerName.h"

namespace veldrin::MusicPlayerName {
namespace {

std::optional<std::string>& stored() {
    static std::optional<std::string> name;
    return name;
}

}  // namespace

std::optional<std::string_view> desktopName() {
    if (!stored()) return std::nullopt;
    return std::string_view(*stored());
}

std::string_view shown() {
    return desktopName().value_or(kFallback);
}

void set(std::optional<std::string> name) {
    if (name && name->find_first_not_of(" \t\n") == std::string::npos) name.reset();
    stored() = std::move(name);
}

}  // namespace veldrin::MusicPlayerName
