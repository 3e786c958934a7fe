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
// the same names, and "box wanted" / "box unwanted". `level` sends a reading to every
// subscriber of a key.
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
    std::map<Uuid, std::pair<std::string, TwoLevels>> subscribers;

    struct OBS : OBSMeters {
        FakeMeterSources& all;
        explicit OBS(FakeMeterSources& sources) : all(sources) {}
        Uuid subscribeMeter(const std::string& input, Handler handler) override {
            return all.add("obs:" + input, std::move(handler));
        }
        void unsubscribeMeter(const Uuid& id) override { all.remove(id); }
    };
    struct Live : LiveSession {
        FakeMeterSources& all;
        explicit Live(FakeMeterSources& sources) : all(sources) {}
        Uuid subscribeMeter(std::int64_t track, Handler handler) override {
            return all.add("live:" + std::to_string(track), oneLevel(std::move(handler)));
        }
        void unsubscribeMeter(const Uuid& id) override { all.remove(id); }
        void setBoxWanted(bool wanted, const void* requester) override {
            all.boxRequests.emplace_back(wanted, requester);
            all.calls.push_back(wanted ? "box wanted" : "box unwanted");
        }
    };
    struct Mackie : MackieMeters {
        FakeMeterSources& all;
        explicit Mackie(FakeMeterSources& sources) : all(sources) {}
        Uuid subscribeMeter(std::int64_t strip, Handler handler) override {
            return all.add("daw:" + std::to_string(strip), oneLevel(std::move(handler)));
        }
        void unsubscribeMeter(const Uuid& id) override { all.remove(id); }
    };
    struct Link : AppLinkMeters {
        FakeMeterSources& all;
        explicit Link(FakeMeterSources& sources) : all(sources) {}
        bool offersMeter(const std::string& app, const std::string& control) const override {
            return all.linkMeters.contains(app + "/" + control);
        }
        Uuid subscribeMeter(const std::string& source, Handler handler) override {
            return all.add(source, std::move(handler));
        }
        void unsubscribeMeter(const Uuid& id) override { all.remove(id); }
    };
    struct AppAudio : AppAudioMeters {
        FakeMeterSources& all;
        explicit AppAudio(FakeMeterSources& sources) : all(sources) {}
        Uuid subscribe(const std::string& source, Handler handler) override {
            return all.add(source, std::move(handler));
        }
        void unsubscribe(const Uuid& id) override { all.remove(id); }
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
    Uuid add(const std::string& key, TwoLevels handler) {
        calls.push_back("subscribe " + key);
        Uuid::Bytes bytes{};
        const std::uint64_t n = ++counter_;
        for (std::size_t i = 0; i < 8; ++i) bytes[15 - i] = static_cast<std::uint8_t>(n >> (8 * i));
        const Uuid id(bytes);
        subscribers.emplace(id, std::make_pair(key, std::move(handler)));
        return id;
    }
    void remove(const Uuid& id) {
        const auto found = subscribers.find(id);
        calls.push_back("unsubscribe " +
                        (found == subscribers.end() ? std::string("?") : found->second.first));
        if (found != subscribers.end()) subscribers.erase(found);
    }
    std::uint64_t counter_ = 0;
};

}  // namespace veldrin::test
