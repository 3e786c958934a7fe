#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Conduo/Announcement.h"
#include "Conduo/Control.h"
#include "Conduo/Discovery.h"
#include "Conduo/DrainingConnections.h"
#include "Conduo/LineConnection.h"
#include "Conduo/Message.h"
#include "Conduo/ObserverBag.h"
#include "VeldrinCore/Foundation/Log.h"
#include "VeldrinCore/Foundation/Published.h"
#include "VeldrinCore/Platform/LocalPeers.h"
#include "VeldrinCore/Platform/NotificationBus.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace conduo {

// The consuming side of the protocol: finds the apps that offer controls, keeps one loopback
// connection to each, keeps a record per app with its controls and their live state, and
// turns, presses and watches those controls for its host. It stores nothing itself; the host
// hands back what it remembered with `remember`.
class ConduoConsumer {
  public:
    // One provider app as the consumer knows it, connected or remembered.
    struct Provider {
        std::string app;
        std::string name;
        std::optional<std::string> version;
        std::vector<Control> controls;
        bool isConnected = false;

        // The first control with this id.
        const Control* control(const std::string& id) const;
        // Not connected, and every control without its value, text and on/off state.
        Provider remembered() const;

        bool operator==(const Provider&) const = default;
    };

    struct Services {
        veldrin::NotificationBus& bus;
        veldrin::SocketFactory& sockets;
        veldrin::Scheduler& scheduler;
        DrainingConnections& draining;
        const veldrin::LocalPeers& peers;
    };

    static constexpr double handshakeSeconds = 5.0;
    static constexpr double firstRequerySeconds = 3.0;
    static constexpr double longestRequerySeconds = 60.0;
    static constexpr int maxSteps = 10'000;

    ConduoConsumer(Services services, const std::string& app, const std::string& name,
                   const std::optional<std::string>& version, Discovery discovery);
    ~ConduoConsumer();
    ConduoConsumer(const ConduoConsumer&) = delete;
    ConduoConsumer& operator=(const ConduoConsumer&) = delete;

    const Hello& identity() const { return identity_; }
    // The known providers in order of arrival; `changed` follows every change of the list.
    const veldrin::Published<std::vector<Provider>>& providers() const { return providers_; }
    const Provider* provider(const std::string& app) const;

    // Meter levels (dB) of a wanted meter: app id, control id, levels.
    std::function<void(const std::string&, const std::string&, const std::vector<double>&)> onMeter;
    // A provider record changed.
    std::function<void(const Provider&)> onChange;
    // A provider sent an "error" line: app id, message.
    std::function<void(const std::string&, const std::string&)> onError;

    void start();
    void stop();
    bool isRunning() const { return running_; }
    // Asks every provider to announce itself now.
    void query();
    // Handles `announcement` as if it had been heard.
    void connect(const Announcement& announcement);
    // Adds records for apps not known yet (not connected, without live state).
    void remember(const std::vector<Provider>& records);
    // Drops the app's record and wanted meters, unless it is connected.
    void forget(const std::string& app);

    // Each sends when the app's link is ready and it offers a fitting control; true when sent.
    bool turn(const std::string& app, const std::string& id, double value);
    bool turnSteps(const std::string& app, const std::string& id, int steps);
    bool press(const std::string& app, const std::string& id, bool down);
    bool tap(const std::string& app, const std::string& id);
    // Adds or removes a meter the host wants; subscribed at the app when possible, else with
    // its next control list.
    void watchMeter(const std::string& app, const std::string& id, bool on);

    // Whether an announcement may be acted on: the port's listener is this user's, and when
    // an application with the announced id runs, the announcement came from one of its
    // processes (by the pid the bus vouches for).
    static bool plausible(const Announcement& announcement, const veldrin::LocalPeers& peers);

  private:
    struct Link {
        std::string app;
        std::string name;
        std::optional<std::string> version;
        std::unique_ptr<LineConnection> connection;
        std::uint16_t port = 0;
        bool heardHello = false;
        bool ready = false;
        bool goodbyeHeard = false;
        bool replaced = false;
        std::set<std::string> subscribed;
        veldrin::Task handshakeTimeout;
    };
    using LinkPtr = std::shared_ptr<Link>;

    void announced(const Announcement& announcement);
    void heardGoodbye(const Announcement& announcement);
    LinkPtr open(const Announcement& announcement);
    void handle(const Message& message, const LinkPtr& link);
    void applyControls(const std::vector<Control>& received, const LinkPtr& link);
    void becameReady(const LinkPtr& link);
    void closed(const LinkPtr& link);
    void requery();
    Link* readyLink(const std::string& app) const;
    bool isCurrent(const LinkPtr& link) const;
    void modify(const std::string& app, const std::function<void(Provider&)>& change);
    // The control `id` of a ready app, with the link to send on; none when either is missing.
    std::pair<Link*, const Control*> sendable(const std::string& app, const std::string& id) const;

    Services services_;
    Hello identity_;
    veldrin::Published<std::vector<Provider>> providers_;
    Discovery discovery_;
    std::map<std::string, LinkPtr> links_;
    std::map<std::string, LinkPtr> candidates_;
    std::map<std::string, std::set<std::string>> wantedMeters_;
    ObserverBag observers_;
    bool running_ = false;
    veldrin::Task requeryTask_;
    double requeryDelay_ = firstRequerySeconds;
    veldrin::Logger log_;
};

}  // namespace conduo

// Keyed coding of a provider record.
template <>
struct veldrin::JsonCoding<conduo::ConduoConsumer::Provider> {
    static Json encode(const conduo::ConduoConsumer::Provider& provider);
    static conduo::ConduoConsumer::Provider decode(const Json& json, const std::string& path);
};
