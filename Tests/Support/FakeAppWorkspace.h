#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/AppWorkspace.h"

namespace veldrin::test {

// Applications by identifier; an open waits until the test answers it.
class FakeAppWorkspace : public AppWorkspace {
  public:
    std::optional<std::string> applicationName(const std::string& identifier) const override {
        const auto found = names.find(identifier);
        if (found == names.end()) return std::nullopt;
        return found->second;
    }
    void open(const std::string& identifier, std::function<void(bool)> completion) override {
        opened.push_back(identifier);
        pending.push_back(std::move(completion));
    }
    bool answer(bool didOpen) {
        if (pending.empty()) return false;
        auto completion = std::move(pending.front());
        pending.erase(pending.begin());
        completion(didOpen);
        return true;
    }

    std::map<std::string, std::string> names;
    std::vector<std::string> opened;
    std::vector<std::function<void(bool)>> pending;
};

}  // namespace veldrin::test
