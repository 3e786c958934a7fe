#include "Veldrin/UI/Models/Settings/PermissionsModel.h"

#include <algorithm>

#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Targets/Local/KeySender.h"

namespace veldrin {

PermissionsModel::PermissionsModel(std::vector<Row> rows, Scheduler& scheduler)
    : rows_(std::move(rows)), scheduler_(scheduler) {
    read();
}

std::vector<PermissionsModel::Row> PermissionsModel::systemRows(const KeySender* keys) {
    // Key presses go through XTEST, which answers at once whether it may be used. The sound
    // server lets any program read a level, nothing asks before a player is driven over the
    // session bus, and the local network is open: those three have no state to show.
    StatusSource accessibility = [keys] {
        return keys && keys->isTrusted() ? Status::allowed : Status::notAllowed;
    };
    return {
        {"Accessibility",
         "Needed by Keyboard Shortcut knobs to send keystrokes (an X11 session with the XTEST "
         "extension).",
         std::move(accessibility), std::nullopt},
        {"System Audio Recording",
         "Meters on Spotify, Music and System Volume knobs read the level from the sound "
         "server; here nothing needs allowing.",
         nullptr, std::nullopt},
        {"Automation",
         "Spotify and Music knobs drive those players over MPRIS; here nothing needs allowing.",
         nullptr, std::nullopt},
        {"Local Network", "Used to find and talk to your Hue bridge; here nothing needs allowing.",
         nullptr, std::nullopt},
    };
}

void PermissionsModel::appear() {
    read();
    const bool asksTheSystem =
        std::any_of(rows_.begin(), rows_.end(), [](const Row& row) { return bool(row.status); });
    if (asksTheSystem) refresh_ = scheduler_.every(kRefreshInterval, [this] { read(); });
}

void PermissionsModel::disappear() {
    refresh_.cancel();
}

void PermissionsModel::read() {
    std::vector<Shown> shown;
    shown.reserve(rows_.size());
    for (const Row& row : rows_) {
        shown.push_back(
            {row.title, row.detail, row.status ? row.status() : Status::notDetermined, row.link});
    }
    shown_ = std::move(shown);
}

std::string_view PermissionsModel::statusText(Status status) {
    switch (status) {
        case Status::allowed:
            return "Allowed";
        case Status::notAllowed:
            return "Not allowed";
        case Status::notDetermined:
            break;
    }
    return "";
}

std::optional<std::string_view> PermissionsModel::statusSymbol(Status status) {
    switch (status) {
        case Status::allowed:
            return "checkmark.circle.fill";
        case Status::notAllowed:
            return "xmark.circle.fill";
        case Status::notDetermined:
            break;
    }
    return std::nullopt;
}

}  // namespace veldrin
