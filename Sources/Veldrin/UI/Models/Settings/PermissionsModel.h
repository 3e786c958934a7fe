#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class KeySender;
class Scheduler;

// The Permissions page: the permissions Veldrin's features depend on, and for those the
// system can be asked about, whether Veldrin holds them now, read again every 2.0 s while the
// page is shown. It never asks for a permission, so the system never prompts. A row can carry
// a link to where the system changes the permission; this system has none, so no row does.
class PermissionsModel {
  public:
    static constexpr double kRefreshInterval = 2.0;

    enum class Status {
        allowed,
        notAllowed,
        // Nothing shown.
        notDetermined,
    };

    // What the system says now; asked every time the statuses are read.
    using StatusSource = std::function<Status()>;

    struct Row {
        std::string title;
        std::string detail;
        // None: the permission's state can't be asked, and no status is shown.
        StatusSource status;
        // Where the user changes the permission; none: no "Open…" button.
        std::optional<std::string> link;
    };

    // A row as shown.
    struct Shown {
        std::string title;
        std::string detail;
        Status status = Status::notDetermined;
        std::optional<std::string> link;
        bool operator==(const Shown&) const = default;
    };

    PermissionsModel(std::vector<Row> rows, Scheduler& scheduler);
    PermissionsModel(const PermissionsModel&) = delete;
    PermissionsModel& operator=(const PermissionsModel&) = delete;

    // This system's four rows: keys sent through XTEST, from whether synthetic keys may be
    // posted (always "Not allowed" without `keys`); the sound server's levels, media players
    // over MPRIS and the local network, which nothing here needs allowing.
    static std::vector<Row> systemRows(const KeySender* keys);

    const Published<std::vector<Shown>>& rows() const { return shown_; }

    // The page is on screen: the statuses are read now and every 2.0 s until it goes.
    void appear();
    void disappear();
    bool isRefreshing() const { return static_cast<bool>(refresh_); }

    static std::string_view statusText(Status status);
    // The symbol drawn before the status's words; none for `notDetermined`.
    static std::optional<std::string_view> statusSymbol(Status status);

  private:
    void read();

    std::vector<Row> rows_;
    Scheduler& scheduler_;
    Published<std::vector<Shown>> shown_;
    Task refresh_;
};

}  // namespace veldrin
