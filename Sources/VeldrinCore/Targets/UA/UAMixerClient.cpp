#include "VeldrinCore/Targets/UA/UAMixerClient.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Platform/RandomSource.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/SocketFactory.h"
#include "VeldrinCore/Platform/StreamSocket.h"

namespace veldrin {

namespace {

constexpr std::string_view kValueSuffix = "/value";
// How long a connection attempt may take before it counts as failed.
constexpr double kConnectTimeout = 3.0;

}  // namespace

UAMixerClient::UAMixerClient(SocketFactory& sockets, Scheduler& scheduler, RandomSource& random,
                             Options options)
    : sockets_(sockets),
      scheduler_(scheduler),
      random_(random),
      options_(std::move(options)),
      buffer_(options_.bufferCapacity) {}

UAMixerClient::UAMixerClient(SocketFactory& sockets, Scheduler& scheduler, RandomSource& random)
    : UAMixerClient(sockets, scheduler, random, Options{}) {}

UAMixerClient::~UAMixerClient() {
    connectionSignals_.clear();
}

Connection UAMixerClient::subscribe(const std::string& path, Handler handler) {
    const Uuid id = random_.uuid();
    if (!UAMixerProtocol::isSendablePath(path)) return Connection();
    auto& handlers = subscribers_[path];
    const bool isNewPath = handlers.empty();
    handlers.emplace(id, handler);
    auto connection = connections_.make([this, path, id] { unsubscribe(path, id); });
    if (isNewPath) {
        if (isConnected_) send(UAMixerProtocol::subscribeCommand(path));
        connectIfNeeded();
    } else {
        connectIfNeeded();
        if (const auto last = lastValues_.find(path); last != lastValues_.end()) {
            const Json value = last->second;
            handler(value);
        }
    }
    return connection;
}

void UAMixerClient::unsubscribe(const std::string& path, const Uuid& id) {
    const auto found = subscribers_.find(path);
    if (found == subscribers_.end() || found->second.erase(id) == 0) return;
    if (!found->second.empty()) return;
    subscribers_.erase(found);
    lastValues_.erase(path);
    if (isConnected_) send(UAMixerProtocol::unsubscribeCommand(path));
}

void UAMixerClient::set(const std::string& path, double value) {
    if (const auto text = UAMixerProtocol::valueText(value)) sendValue(path, *text);
}

void UAMixerClient::setInteger(const std::string& path, std::int64_t value) {
    sendValue(path, UAMixerProtocol::valueText(value));
}

void UAMixerClient::setBool(const std::string& path, bool value) {
    sendValue(path, UAMixerProtocol::valueText(value));
}

void UAMixerClient::sendValue(const std::string& path, const std::string& text) {
    // A change made while disconnected is dropped, not queued.
    if (!isConnected_ || !UAMixerProtocol::isSendablePath(path)) return;
    send(UAMixerProtocol::setCommand(path, text));
}

void UAMixerClient::refreshSubscribedValues() {
    if (!isConnected_) return;
    for (const auto& [path, handlers] : subscribers_) {
        send(UAMixerProtocol::getCommand(path + std::string(kValueSuffix)));
    }
}

void UAMixerClient::get(const std::string& path, Reply reply) {
    if (!UAMixerProtocol::isSendablePath(path)) {
        reply(std::nullopt);
        return;
    }
    connectIfNeeded();
    const Uuid id = random_.uuid();
    auto waiter = std::make_shared<Waiter>();
    waiter->reply = std::move(reply);
    auto& waiters = pendingGets_[path];
    const bool isFirstWaiter = waiters.empty();
    waiters.emplace(id, waiter);
    if (isFirstWaiter) {
        if (isConnected_) {
            send(UAMixerProtocol::getCommand(path));
        } else {
            queuedGets_.push_back(path);
        }
    }
    waiter->timeout =
        scheduler_.after(options_.getTimeout, [this, path, id] { timeOutGet(path, id); });
}

Connection UAMixerClient::observeConnection(ConnectionObserver observer) {
    const Uuid id = random_.uuid();
    connectionObservers_.emplace(id, observer);
    auto connection = connections_.make([this, id] { removeConnectionObserver(id); });
    connectIfNeeded();
    if (isConnected_) {
        observer(true);
    } else if (!connection_) {
        observer(false);
    }
    return connection;
}

void UAMixerClient::removeConnectionObserver(const Uuid& id) {
    connectionObservers_.erase(id);
}

void UAMixerClient::close() {
    isClosed_ = true;
    subscribers_.clear();
    lastValues_.clear();
    connectionObservers_.clear();
    onAnyValue = nullptr;
    reconnectTask_.cancel();
    tearDown();
}

void UAMixerClient::send(const std::string& command) {
    if (connection_) connection_->send(command);
}

void UAMixerClient::connectIfNeeded() {
    if (connection_ || isClosed_) return;
    reconnectTask_.cancel();
    connection_ = sockets_.connect(options_.host, options_.port, kConnectTimeout);
    StreamSocket& socket = *connection_;
    // The slots are disconnected at tear-down, so events of an older connection never reach
    // the client.
    connectionSignals_.push_back(socket.connected.connect([this] { becameReady(); }));
    connectionSignals_.push_back(
        socket.received.connect([this](std::string_view bytes) { received(bytes); }));
    connectionSignals_.push_back(socket.endOfInput.connect([this] { tearDown(); }));
    connectionSignals_.push_back(
        socket.closed.connect([this](const std::optional<TransportError>&) { tearDown(); }));
}

void UAMixerClient::becameReady() {
    isConnected_ = true;
    buffer_.clear();
    // Subscriptions go out before queued reads, so a read's reply never overtakes them.
    for (const auto& [path, handlers] : subscribers_) {
        send(UAMixerProtocol::subscribeCommand(path));
    }
    for (const auto& path : std::exchange(queuedGets_, {})) {
        send(UAMixerProtocol::getCommand(path));
    }
    auto observers = connectionObservers_;
    for (const auto& [id, observer] : observers) observer(true);
}

void UAMixerClient::tearDown() {
    if (!connection_) return;
    connectionSignals_.clear();
    retired_.push_back(std::move(connection_));
    retireTask_ = scheduler_.after(0, [this] { retired_.clear(); });
    isConnected_ = false;
    buffer_.clear();

    std::vector<std::string> unanswered;
    for (const auto& [path, waiters] : pendingGets_) unanswered.push_back(path);
    unanswered.insert(unanswered.end(), queuedGets_.begin(), queuedGets_.end());
    queuedGets_.clear();
    for (const auto& path : unanswered) finishGets(path, std::nullopt);

    auto observers = connectionObservers_;
    for (const auto& [id, observer] : observers) observer(false);
    scheduleReconnect();
}

void UAMixerClient::scheduleReconnect() {
    if (isClosed_ || connection_) return;
    if (subscribers_.empty() && connectionObservers_.empty()) return;
    if (reconnectTask_.isActive()) return;
    reconnectTask_ = scheduler_.after(options_.reconnectDelay, [this] { connectIfNeeded(); });
}

void UAMixerClient::received(std::string_view bytes) {
    auto frames = buffer_.append(bytes);
    if (!frames) {
        // A peer that never ends its frame would fill memory: drop it.
        tearDown();
        return;
    }
    StreamSocket* current = connection_.get();
    for (const auto& text : *frames) {
        // A handler may have closed or replaced the connection; its remaining frames belong
        // to a link that is gone.
        if (connection_.get() != current) return;
        if (auto frame = UAMixerProtocol::parseFrame(text)) dispatch(*frame);
    }
}

void UAMixerClient::dispatch(const UAMixerProtocol::Frame& frame) {
    if (frame.path.ends_with(kValueSuffix) && frame.data) {
        const std::string key = frame.path.substr(0, frame.path.size() - kValueSuffix.size());
        if (const auto found = subscribers_.find(key); found != subscribers_.end()) {
            lastValues_[key] = *frame.data;
            auto handlers = found->second;
            for (const auto& [id, handler] : handlers) handler(*frame.data);
        }
        if (onAnyValue) {
            auto handler = onAnyValue;
            handler(key, *frame.data);
        }
    }
    if (pendingGets_.contains(frame.path)) {
        finishGets(frame.path, frame.hasError ? std::nullopt : frame.data);
    }
}

void UAMixerClient::finishGets(const std::string& path, const std::optional<Json>& data) {
    const auto found = pendingGets_.find(path);
    if (found == pendingGets_.end()) return;
    Waiters waiters = std::move(found->second);
    pendingGets_.erase(found);
    for (const auto& [id, waiter] : waiters) {
        waiter->timeout.cancel();
        auto reply = std::move(waiter->reply);
        reply(data);
    }
}

void UAMixerClient::timeOutGet(const std::string& path, const Uuid& id) {
    const auto found = pendingGets_.find(path);
    if (found == pendingGets_.end()) return;
    const auto waiter = found->second.find(id);
    if (waiter == found->second.end()) return;
    // The waiter owns the timer running this; keep it alive until the reply is out.
    const auto keep = waiter->second;
    auto reply = std::move(keep->reply);
    found->second.erase(waiter);
    if (found->second.empty()) pendingGets_.erase(found);
    reply(std::nullopt);
}

}  // namespace veldrin
