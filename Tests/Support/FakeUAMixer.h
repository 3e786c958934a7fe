#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "VeldrinCore/Targets/UA/UAMixerValues.h"

namespace veldrin::test {

// The UA Mixer Engine's values in memory. Records every call as a line ("subscribe <path>",
// "unsubscribe <path>" when a connection is dropped, "set <path> <value>", "refresh"), lets the
// test report values to the
// subscribers of a path, and, like the real client, answers a new subscriber at once with the last
// value reported for its path.
class FakeUAMixer : public UAMixerValues {
  public:
    Connection subscribe(const std::string& path, Handler handler) override {
        calls.push_back("subscribe " + path);
        const std::uint64_t id = ++counter_;
        subscribers.emplace(id, Subscriber{path, handler});
        auto connection = connections_.make([this, path, id] {
            calls.push_back("unsubscribe " + path);
            subscribers.erase(id);
        });
        if (const auto last = lastValues.find(path); last != lastValues.end()) {
            handler(last->second);
        }
        return connection;
    }
    void set(const std::string& path, double value) override {
        sets.push_back({path, value});
        calls.push_back("set " + path + " " + Json(value).dump());
    }

    void refreshSubscribedValues() override {
        calls.push_back("refresh");
        if (onRefresh) onRefresh();
    }

    // Sends `value` for `path` to its subscribers and keeps it as the path's last value.
    void report(const std::string& path, const Json& value) {
        lastValues[path] = value;
        std::vector<Handler> handlers;
        for (const auto& [id, subscriber] : subscribers) {
            if (subscriber.path == path) handlers.push_back(subscriber.handler);
        }
        for (const auto& handler : handlers) handler(value);
    }
    std::size_t subscriberCount() const { return subscribers.size(); }

    struct Subscriber {
        std::string path;
        Handler handler;
    };
    struct Set {
        std::string path;
        double value = 0;
    };
    std::vector<std::string> calls;
    std::vector<Set> sets;
    std::map<std::uint64_t, Subscriber> subscribers;
    std::map<std::string, Json> lastValues;
    std::function<void()> onRefresh;  // runs inside each refresh request

  private:
    std::uint64_t counter_ = 0;
    ConnectionMaker connections_;
};

}  // namespace veldrin::test
