#pragma once

#include <functional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class AppLink;

// The Other Apps page's "Apps" section: the apps that offer their controls over Conduo,
// connected now or remembered, by name; how many controls each offers and whether it runs;
// and forgetting one that isn't running.
class AppLinkModel {
  public:
    static constexpr const char* kHeader = "Apps";
    static constexpr const char* kNoApps = "No app has offered its controls yet.";
    static constexpr const char* kForget = "Forget";
    static constexpr const char* kForgetHelp =
        "Remove it from the list (its knobs keep their setting, and work again when it connects)";
    static constexpr const char* kFooter =
        "Apps that offer their controls over Conduo show up here on their own (on this computer "
        "only). "
        "Developers: see https://veldrin.app/developers.";

    struct Row {
        std::string id;
        std::string name;
        // "<n> control(s) · <id>"
        std::string detail;
        // "Connected" or "Not running".
        std::string state;
        bool canForget = false;
        bool operator==(const Row&) const = default;
    };

    explicit AppLinkModel(AppLink& link) : link_(link) {}

    // In the order of `AppLink::byName`, as a knob's App menu lists them.
    std::vector<Row> rows() const;
    // Every change of the apps; the handler redraws.
    [[nodiscard]] Connection observe(std::function<void()> handler);

    // Forgets a remembered app. An app that has connected since the list was drawn is kept.
    void forget(const std::string& id);

  private:
    AppLink& link_;
};

}  // namespace veldrin
