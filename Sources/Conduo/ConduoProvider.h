#pragma once

#include <cstdint>
#include <functional>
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
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/Listener.h"
#include "VeldrinCore/Platform/NotificationBus.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"

namespace conduo {

// The serving side of the protocol, for an app that offers controls: it listens on the
// loopback address, announces where, admits consumers that repeat the key of its
// announcement, sends them its controls and every change, hands their turns and presses to
// its host, and streams meter levels to the consumers that watch them.
class ConduoProvider {
  public:
    // A consumer turned a control: exactly one of value (0…1) and steps is present.
    struct Turn {
        std::string id;
        std::optional<double> value;
        std::optional<int> steps;
        Hello from;
        bool operator==(const Turn&) const = default;
    };
    struct Press {
        std::string id;
        bool down = true;
        Hello from;
        bool operator==(const Press&) const = default;
    };

    struct Services {
        veldrin::NotificationBus& bus;
        veldrin::SocketFactory& sockets;
        veldrin::Scheduler& scheduler;
        const veldrin::Clock& clock;
        DrainingConnections& draining;
        // A fresh announcement key (32 lowercase hexadecimal digits) from the system's randomness.
        std::function<std::string()> makeKey;
        // This process's id, written into announcements.
        std::optional<std::int32_t> processId;
    };

    static constexpr double helloSeconds = 3.0;
    static constexpr double listenRetrySeconds = 5.0;
    static constexpr double announceSpacingSeconds = 1.0;

    ConduoProvider(Services services, const std::string& app, const std::string& name,
                   const std::optional<std::string>& version, const std::vector<Control>& controls,
                   Discovery discovery);
    // Says goodbye when a listener is ready.
    ~ConduoProvider();
    ConduoProvider(const ConduoProvider&) = delete;
    ConduoProvider& operator=(const ConduoProvider&) = delete;

    const Hello& identity() const { return identity_; }
    const std::vector<Control>& controls() const { return controls_; }
    std::optional<std::uint16_t> port() const { return port_; }
    const std::set<std::string>& watchedMeters() const { return watchedMeters_; }
    const std::optional<std::string>& problem() const { return problem_; }
    // The ready consumers' identities, in order of connection.
    std::vector<Hello> consumers() const;

    std::function<void(const Turn&)> onTurn;
    std::function<void(const Press&)> onPress;
    std::function<void(const std::set<std::string>&)> onWatchedMetersChange;
    std::function<void(const std::vector<Hello>&)> onConsumersChange;

    void start();
    void stop();
    // Replaces the whole list and sends it to every ready consumer.
    void setControls(const std::vector<Control>& controls);
    // Changes one control's state; an absent part stays as it is.
    void set(const std::string& id, std::optional<double> value,
             const std::optional<std::string>& text = std::nullopt,
             std::optional<bool> on = std::nullopt);
    void clearText(const std::string& id);
    void rename(const std::string& id, const std::string& name);
    // Levels in dB, sent to the consumers that watch the meter.
    void sendMeter(const std::string& id, const std::vector<double>& levels);

    // Compares two texts byte by byte in time that depends only on their lengths.
    static bool same(const std::string& a, const std::string& b);

  private:
    struct Session {
        std::unique_ptr<LineConnection> connection;
        std::optional<Hello> peer;
        bool ready = false;
        std::set<std::string> subscriptions;
        veldrin::Task handshakeTimeout;
    };
    using SessionPtr = std::shared_ptr<Session>;

    void listen();
    void fail(const std::string& message);
    void listenerReady(int port);
    Announcement announcement() const;
    void announce();
    void announceSoon();
    void accepted(std::unique_ptr<veldrin::StreamSocket> socket);
    void handle(const Message& message, const SessionPtr& session);
    void handleReady(const Message& message, const SessionPtr& session);
    void sessionClosed(const SessionPtr& session);
    void change(const Update& update);
    void sendToReady(const Message& message);
    void recomputeWatched();
    Control* control(const std::string& id);

    Services services_;
    Hello identity_;
    std::vector<Control> controls_;
    std::optional<std::uint16_t> port_;
    std::set<std::string> watchedMeters_;
    std::optional<std::string> problem_;
    std::string key_;
    Discovery discovery_;
    std::unique_ptr<veldrin::Listener> listener_;
    std::vector<SessionPtr> sessions_;
    ObserverBag observers_;
    bool running_ = false;
    veldrin::Task restartTask_;
    std::set<std::string> echoDue_;
    std::optional<double> lastAnnounce_;
    veldrin::Task announceTask_;
    veldrin::Logger log_;
    // Lets accept handlers tell that the provider is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace conduo
