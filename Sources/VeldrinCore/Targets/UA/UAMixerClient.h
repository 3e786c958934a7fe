#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Foundation/Uuid.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/UA/UAMixerProtocol.h"
#include "VeldrinCore/Targets/UA/UAMixerValues.h"

namespace veldrin {

class RandomSource;
class Scheduler;
class SocketFactory;
class StreamSocket;

// The link to the UA Mixer Engine, the console's TCP service. It keeps one connection,
// follows value subscriptions by path, answers one-shot reads within 3 s, tells connection
// observers when the link comes and goes, and reconnects every 3 s while anyone still
// subscribes or observes. It connects lazily (first subscription, observer or read) and never
// closes a live connection on its own; `close()` ends it for good.
class UAMixerClient : public UAMixerValues {
  public:
    struct Options {
        std::string host = "127.0.0.1";
        int port = 4710;
        // Seconds a read waits for its reply, and between reconnection attempts.
        double getTimeout = 3.0;
        double reconnectDelay = 3.0;
        // Received bytes held without a frame end before the connection is dropped.
        std::size_t bufferCapacity = 16 * 1024 * 1024;
    };
    using Reply = std::function<void(const std::optional<Json>& data)>;
    using ConnectionObserver = std::function<void(bool connected)>;
    using AnyValueHandler = std::function<void(const std::string& path, const Json& value)>;

    UAMixerClient(SocketFactory& sockets, Scheduler& scheduler, RandomSource& random,
                  Options options);
    UAMixerClient(SocketFactory& sockets, Scheduler& scheduler, RandomSource& random);
    ~UAMixerClient() override;
    UAMixerClient(const UAMixerClient&) = delete;
    UAMixerClient& operator=(const UAMixerClient&) = delete;

    bool isConnected() const { return isConnected_; }
    bool isClosed() const { return isClosed_; }

    // Receives every value update the engine sends, followed or not: the path without its
    // "/value" and the value.
    AnyValueHandler onAnyValue;

    // UAMixerValues. A path that cannot go into a command (see UAMixerProtocol) is followed
    // by nobody and never sent.
    [[nodiscard]] Connection subscribe(const std::string& path, Handler handler) override;
    void set(const std::string& path, double value) override;
    void refreshSubscribedValues() override;
    void setInteger(const std::string& path, std::int64_t value);
    void setBool(const std::string& path, bool value);

    // Reads `path` exactly as given. `reply` is called once, later: with the reply's "data",
    // or with nothing when the reply has none or carries "error", when 3 s pass without one,
    // when the connection drops first, or at once when the path cannot be sent. Readers of one
    // path share one command and one reply.
    void get(const std::string& path, Reply reply);

    // Registers `observer`, connecting when there is no connection; it is told true at once
    // when connected, false at once on a closed client, and otherwise hears the outcome.
    // Destroying the connection removes it.
    [[nodiscard]] Connection observeConnection(ConnectionObserver observer);

    // Forgets every subscription and observer and ends the connection for good; pending reads
    // are answered with nothing.
    void close();

  private:
    struct Waiter {
        Reply reply;
        Task timeout;
    };
    using Waiters = std::map<Uuid, std::shared_ptr<Waiter>>;

    void unsubscribe(const std::string& path, const Uuid& id);
    void removeConnectionObserver(const Uuid& id);
    void send(const std::string& command);
    void connectIfNeeded();
    void becameReady();
    void tearDown();
    void received(std::string_view bytes);
    void dispatch(const UAMixerProtocol::Frame& frame);
    void finishGets(const std::string& path, const std::optional<Json>& data);
    void timeOutGet(const std::string& path, const Uuid& id);
    void scheduleReconnect();
    void sendValue(const std::string& path, const std::string& text);

    SocketFactory& sockets_;
    Scheduler& scheduler_;
    RandomSource& random_;
    Options options_;

    bool isConnected_ = false;
    bool isClosed_ = false;
    std::unique_ptr<StreamSocket> connection_;
    std::vector<Connection> connectionSignals_;
    // A torn-down socket waits here for the next turn of the loop, since its own signal may
    // be what tore it down.
    std::vector<std::unique_ptr<StreamSocket>> retired_;
    Task retireTask_;
    UAMixerProtocol::FrameBuffer buffer_;
    std::map<std::string, std::map<Uuid, Handler>> subscribers_;
    std::map<std::string, Json> lastValues_;
    std::map<Uuid, ConnectionObserver> connectionObservers_;
    std::map<std::string, Waiters> pendingGets_;
    std::vector<std::string> queuedGets_;
    Task reconnectTask_;
    ConnectionMaker connections_;
};

}  // namespace veldrin
