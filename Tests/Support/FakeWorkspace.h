#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/Workspace.h"

namespace veldrin::test {

// Applications by identifier: the test installs, launches and quits them, and answers opens.
class FakeWorkspace : public Workspace {
  public:
    std::optional<std::string> applicationName(const std::string& identifier) const override {
        const auto found = names.find(identifier);
        if (found == names.end()) return std::nullopt;
        return found->second;
    }
    std::optional<std::string> applicationIcon(const std::string& identifier) const override {
        const auto found = icons.find(identifier);
        if (found == icons.end() || !names.contains(identifier)) return std::nullopt;
        return found->second;
    }
    // Every named application but those marked as kept out of menus.
    std::vector<InstalledApplication> installedApplications() const override {
        std::vector<InstalledApplication> apps;
        for (const auto& [identifier, name] : names) {
            if (unlisted.contains(identifier)) continue;
            const auto icon = icons.find(identifier);
            apps.push_back({identifier, name, icon == icons.end() ? std::string() : icon->second});
        }
        return apps;
    }
    std::vector<RunningApplication> runningApplications() const override { return running; }
    std::optional<RunningApplication> frontmostApplication() const override { return frontmost; }
    void open(const std::string& identifier, std::function<void(bool)> completion) override {
        opened.push_back(identifier);
        pending.push_back(std::move(completion));
    }
    void activate(const std::string& identifier) override {
        actions.push_back("activate " + identifier);
    }
    void hide(const std::string& identifier) override { actions.push_back("hide " + identifier); }
    void quit(const std::string& identifier) override { actions.push_back("quit " + identifier); }

    // Answers the oldest open; false when none waits.
    bool answer(bool didOpen) {
        if (pending.empty()) return false;
        auto completion = std::move(pending.front());
        pending.erase(pending.begin());
        completion(didOpen);
        return true;
    }
    void launch(const std::string& identifier, const std::string& name) {
        names[identifier] = name;
        running.push_back({identifier, name});
        applicationLaunched.notify(identifier);
    }
    void terminate(const std::string& identifier) {
        std::erase_if(running, [&](const auto& app) { return app.identifier == identifier; });
        applicationQuit.notify(identifier);
    }

    std::map<std::string, std::string> names;
    std::map<std::string, std::string> icons;
    std::set<std::string> unlisted;
    std::vector<RunningApplication> running;
    std::optional<RunningApplication> frontmost;
    std::vector<std::string> opened;
    std::vector<std::string> actions;
    std::vector<std::function<void(bool)>> pending;
};

}  // namespace veldrin::test
