#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Targets/AppLink/AppLinkMeters.h"
#include "VeldrinCore/Targets/Live/LiveSession.h"
#include "VeldrinCore/Targets/Local/AppAudioMeters.h"
#include "VeldrinCore/Targets/Mackie/MackieMeters.h"
#include "VeldrinCore/Targets/OBS/OBSMeters.h"

namespace veldrin::test {

// Every level service but the UA mixer, sharing one log of the calls in order. Each
// subscription is named by its source key: "subscribe obs:Mic", "subscribe live:-1",
// "subscribe daw:3", "subscribe app:system", "subscribe link:App/Meter", "unsubscribe …" with
// the same names when a connection is dropped, and "box wanted" / "box unwanted". `level` sends
// a reading to every subscriber of a key.
class FakeMeterSources {
  public:
    using TwoLevels = std::function<void(double, double)>;

    void level(const std::string& key, double left, double right) {
        std::vector<TwoLevels> handlers;
        for (const auto& [id, subscriber] : subscribers) {
            if (subscriber.first == key) handlers.push_back(subscriber.second);
        }
        for (const auto& handler : handlers) handler(left, right);
    }
    void level(const std::string& key, double value) { level(key, value, value); }
    std::size_t subscriberCount() const { return subscribers.size(); }

    std::vector<std::string> calls;
    std::vector<std::pair<bool, const void*>> boxRequests;
    std::set<std::string> linkMeters;  // "app/control" of the meters other apps offer
    std::map<std::uint64_t, std::pair<std::string, TwoLevels>> subscribers;

    struct OBS : OBSMeters {
        FakeMeterSources& all;
        explicit OBS(FakeMeterSources& sources) : all(sources) {}
        Connection subscribeMeter(const std::string& input, Handler handler) override {
            return all.add("obs:" + input, std::move(handler));
        }
    };
    struct Live : LiveSession {
        FakeMeterSources& all;
        explicit Live(FakeMeterSources& sources) : all(sources) {}
        Connection subscribeMeter(std::int64_t track, Handler handler) override {
            return all.add("live:" + std::to_string(track), oneLevel(std::move(handler)));
        }
        void setBoxWanted(bool wanted, const void* requester) override {
            all.boxRequests.emplace_back(wanted, requester);
            all.calls.push_back(wanted ? "box wanted" : "box unwanted");
        }
    };
    struct Mackie : MackieMeters {
        FakeMeterSources& all;
        explicit Mackie(FakeMeterSources& sources) : all(sources) {}
        Connection subscribeMeter(std::int64_t strip, Handler handler) override {
            return all.add("daw:" + std::to_string(strip), oneLevel(std::move(handler)));
        }
    };
    struct Link : AppLinkMeters {
        FakeMeterSources& all;
        explicit Link(FakeMeterSources& sources) : all(sources) {}
        bool offersMeter(const std::string& app, const std::string& control) const override {
            return all.linkMeters.contains(app + "/" + control);
        }
        Connection subscribeMeter(const std::string& source, Handler handler) override {
            return all.add(source, std::move(handler));
        }
    };
    struct AppAudio : AppAudioMeters {
        FakeMeterSources& all;
        explicit AppAudio(FakeMeterSources& sources) : all(sources) {}
        Connection subscribeMeter(const std::string& source, Handler handler) override {
            return all.add(source, std::move(handler));
        }
    };

    OBS obs{*this};
    Live live{*this};
    Mackie mackie{*this};
    Link link{*this};
    AppAudio appAudio{*this};

  private:
    static TwoLevels oneLevel(std::function<void(double)> handler) {
        return [handler = std::move(handler)](double left, double) { handler(left); };
    }
    Connection add(const std::string& key, TwoLevels handler) {
        calls.push_back("subscribe " + key);
        const std::uint64_t id = ++counter_;
        subscribers.emplace(id, std::make_pair(key, std::move(handler)));
        return connections_.make([this, id] { remove(id); });
    }
    void remove(std::uint64_t id) {
        const auto found = subscribers.find(id);
        calls.push_back("unsubscribe " +
                        (found == subscribers.end() ? std::string("?") : found->second.first));
        if (found != subscribers.end()) subscribers.erase(found);
    }
    std::uint64_t counter_ = 0;
    ConnectionMaker connections_;
};

}  // namespace veldrin::test
