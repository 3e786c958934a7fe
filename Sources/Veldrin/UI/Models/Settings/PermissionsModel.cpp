#include "Veldrin/UI/Models/Settings/PermissionsModel.h"

#include <algorithm>

#include "Veldrin/UI/Models/Common/MusicPlayerName.h"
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
    StatusSource sendsKeys = [keys] {
        return keys && keys->isTrusted() ? Status::allowed : Status::notAllowed;
    };
    const std::string player(MusicPlayerName::shown());
    return {
        {"Keys sent through XTEST",
         "Keyboard Shortcut knobs send keystrokes through the X server's XTEST extension, which "
         "an X11 session offers.",
         std::move(sendsKeys), std::nullopt},
        {"Sound server levels",
         "Meters on Spotify, " + player +
             " and System Volume knobs read their levels from the sound server (PulseAudio or "
             "PipeWire); nothing needs allowing.",
         nullptr, std::nullopt},
        {"Media players over MPRIS",
         "Spotify and " + player +
             " knobs drive those players over MPRIS on the session bus; nothing needs allowing.",
         nullptr, std::nullopt},
        {"Local network", "Used to find and talk to your Hue bridge; nothing needs allowing.",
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
