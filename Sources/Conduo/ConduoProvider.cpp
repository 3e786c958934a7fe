#include "Conduo/ConduoProvider.h"

#include <algorithm>
#include <cmath>

#include "Conduo/Limits.h"
#include "VeldrinCore/Foundation/Overloaded.h"

namespace conduo {

namespace {

std::string quoted(const std::string& id) {
    return "\"" + id + "\"";
}

// A level as sent: finite levels on a 0.1 dB grid within the meter range, others the floor.
double sentMeterLevel(double level) {
    if (!std::isfinite(level)) return Limits::meterFloor;
    return std::clamp(std::round(level * 10) / 10, Limits::meterFloor, Limits::meterCeiling);
}

}  // namespace

ConduoProvider::ConduoProvider(Services services, const std::string& app, const std::string& name,
                               const std::optional<std::string>& version,
                               const std::vector<Control>& controls, Discovery discovery)
    : services_(std::move(services)),
      identity_{Limits::clean(app, Limits::maxName), Limits::clean(name, Limits::maxName),
                version ? std::optional(Limits::clean(*version, Limits::maxName)) : std::nullopt,
                conduoProtocolVersion, std::nullopt},
      controls_(Limits::tidy(controls)),
      key_(services_.makeKey()),
      discovery_(std::move(discovery)),
      observers_(services_.bus),
      log_(Discovery::standard().prefix, "provider") {}

ConduoProvider::~ConduoProvider() {
    *alive_ = false;
    observers_.removeAll();
    if (listener_ && port_) {
        (void)services_.bus.post(discovery_.goodbyeName(), announcement().json());
    }
    for (const SessionPtr& session : sessions_) {
        session->handshakeTimeout.cancel();
        session->connection->onClose = nullptr;
    }
}

std::vector<Hello> ConduoProvider::consumers() const {
    std::vector<Hello> peers;
    for (const SessionPtr& session : sessions_) {
        if (session->ready && session->peer) peers.push_back(*session->peer);
    }
    return peers;
}

void ConduoProvider::start() {
    if (running_) return;
    running_ = true;
    key_ = services_.makeKey();
    Discovery::observe(discovery_.queryName(), observers_,
                       [this](const Discovery::Notice&) { announceSoon(); });
    listen();
}

void ConduoProvider::listen() {
    std::weak_ptr<bool> alive = alive_;
    auto result = services_.sockets.listen(
        veldrin::BindScope::loopback, 0,
        [this, alive](std::unique_ptr<veldrin::StreamSocket> socket, const veldrin::StreamPeer&) {
            if (alive.lock()) accepted(std::move(socket));
        });
    if (auto* error = std::get_if<veldrin::TransportError>(&result)) {
        fail("Couldn't listen: " + error->message);
        return;
    }
    listener_ = std::move(std::get<std::unique_ptr<veldrin::Listener>>(result));
    // The socket factory's listeners are ready as soon as they exist.
    listenerReady(listener_->port());
}

void ConduoProvider::fail(const std::string& message) {
    log_.error("{}", veldrin::publicText(message));
    problem_ = message;
    listener_.reset();
    port_.reset();
    restartTask_ = services_.scheduler.after(listenRetrySeconds, [this] {
        if (running_) listen();
    });
}

void ConduoProvider::listenerReady(int port) {
    if (port < 1 || port > 65535) {
        fail("Couldn't listen: no port");
        return;
    }
    port_ = static_cast<std::uint16_t>(port);
    problem_.reset();
    announce();
}

Announcement ConduoProvider::announcement() const {
    return Announcement{identity_.app,         identity_.name, port_.value_or(0),
                        conduoProtocolVersion, key_,           services_.processId};
}

void ConduoProvider::announce() {
    if (!running_ || !port_) return;
    lastAnnounce_ = services_.clock.now();
    (void)services_.bus.post(discovery_.announceName(), announcement().json());
}

void ConduoProvider::announceSoon() {
    if (!running_ || announceTask_) return;
    const double wait =
        lastAnnounce_ ? announceSpacingSeconds - (services_.clock.now() - *lastAnnounce_) : 0;
    if (wait <= 0) {
        announce();
        return;
    }
    announceTask_ = services_.scheduler.after(wait, [this] {
        announceTask_ = veldrin::Task();
        announce();
    });
}

void ConduoProvider::accepted(std::unique_ptr<veldrin::StreamSocket> socket) {
    const auto waiting = std::count_if(sessions_.begin(), sessions_.end(),
                                       [](const SessionPtr& s) { return !s->ready; });
    if (sessions_.size() >= Limits::maxConnections ||
        static_cast<std::size_t>(waiting) >= Limits::maxConnectionsBeforeHello) {
        socket->close();
        return;
    }
    auto session = std::make_shared<Session>();
    session->connection = std::make_unique<LineConnection>(std::move(socket), services_.scheduler,
                                                           services_.draining);
    sessions_.push_back(session);
    LineConnection& connection = *session->connection;
    connection.maxLine = Limits::maxLineBeforeHello;
    std::weak_ptr<Session> weak = session;
    connection.onMessage = [this, weak](const Message& message) {
        if (auto held = weak.lock()) handle(message, held);
    };
    connection.onClose = [this, weak] {
        if (auto held = weak.lock()) sessionClosed(held);
    };
    session->handshakeTimeout = services_.scheduler.after(helloSeconds, [weak] {
        auto held = weak.lock();
        if (held && !held->ready) held->connection->close("Send hello first");
    });
    connection.start();
}

void ConduoProvider::sessionClosed(const SessionPtr& session) {
    session->handshakeTimeout.cancel();
    const auto found = std::find(sessions_.begin(), sessions_.end(), session);
    if (found == sessions_.end()) return;
    sessions_.erase(found);
    if (session->ready && onConsumersChange) onConsumersChange(consumers());
    recomputeWatched();
}

bool ConduoProvider::same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

void ConduoProvider::handle(const Message& message, const SessionPtr& session) {
    if (session->ready) {
        handleReady(message, session);
        return;
    }
    const auto* hello = std::get_if<Hello>(&message.payload);
    if (!hello) {
        session->connection->close("Send hello first");
        return;
    }
    if (!hello->key || !same(*hello->key, key_)) {
        session->connection->close("hello needs the \"key\" from the announcement");
        return;
    }
    Hello peer = *hello;
    peer.key.reset();
    session->peer = std::move(peer);
    session->ready = true;
    session->handshakeTimeout.cancel();
    session->connection->maxLine = Limits::maxLine;
    session->connection->send(Message{identity_});
    session->connection->send(Message{Message::Controls{controls_}});
    if (onConsumersChange) onConsumersChange(consumers());
}

void ConduoProvider::handleReady(const Message& message, const SessionPtr& session) {
    std::visit(veldrin::Overloaded{
                   [&](const Message::Turn& turn) {
                       const Control* target = control(turn.id);
                       if (!target) {
                           session->connection->send(
                               Message{Message::Error{"No control " + quoted(turn.id)}});
                           return;
                       }
                       if (!target->isTurnable()) return;
                       Turn handed{turn.id, std::nullopt, std::nullopt, *session->peer};
                       if (target->kind == Control::Kind::level() && turn.value) {
                           const double value = *turn.value;
                           handed.value = std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
                       } else if (target->kind == Control::Kind::steps() && turn.steps &&
                                  *turn.steps != 0) {
                           handed.steps = turn.steps;
                       } else {
                           return;
                       }
                       echoDue_.insert(turn.id);
                       if (onTurn) onTurn(handed);
                   },
                   [&](const Message::Press& press) {
                       const Control* target = control(press.id);
                       if (!target) {
                           session->connection->send(
                               Message{Message::Error{"No control " + quoted(press.id)}});
                           return;
                       }
                       if (!target->kind.presses()) return;
                       echoDue_.insert(press.id);
                       if (onPress) onPress(Press{press.id, press.down, *session->peer});
                   },
                   [&](const Message::MeterSubscribe& subscribe) {
                       const Control* target = control(subscribe.id);
                       if (!target || target->kind != Control::Kind::meter()) {
                           session->connection->send(
                               Message{Message::Error{"No meter " + quoted(subscribe.id)}});
                           return;
                       }
                       if (subscribe.on) {
                           session->subscriptions.insert(subscribe.id);
                       } else {
                           session->subscriptions.erase(subscribe.id);
                       }
                       recomputeWatched();
                   },
                   [&](const Message::Error& error) {
                       log_.info("{} says: {}", veldrin::privateText(session->peer->name),
                                 veldrin::privateText(error.message));
                   },
                   [](const auto&) {},
               },
               message.payload);
}

Control* ConduoProvider::control(const std::string& id) {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const Control& control) { return control.id == id; });
    return found == controls_.end() ? nullptr : &*found;
}

void ConduoProvider::set(const std::string& id, std::optional<double> value,
                         const std::optional<std::string>& text, std::optional<bool> on) {
    Update update{id, value, Update::LeaveText{}, on, std::nullopt};
    if (text) update.text = *text;
    change(update);
}

void ConduoProvider::clearText(const std::string& id) {
    change(Update{id, std::nullopt, Update::ClearText{}, std::nullopt, std::nullopt});
}

void ConduoProvider::change(const Update& update) {
    Control* target = control(update.id);
    if (!target) return;
    const Control before = *target;
    target->apply(update);

    Update outgoing{update.id, std::nullopt, Update::LeaveText{}, std::nullopt, std::nullopt};
    if (target->value && target->value != before.value) outgoing.value = target->value;
    if (before.text && !target->text) {
        outgoing.text = Update::ClearText{};
    } else if (target->text && target->text != before.text) {
        outgoing.text = *target->text;
    }
    if (target->on && target->on != before.on) outgoing.on = target->on;

    // The first change after a consumer's turn or press repeats the whole state, so the
    // consumer learns where its gesture left the control even when nothing moved.
    if (echoDue_.erase(update.id) > 0) {
        if (!outgoing.value) outgoing.value = target->value;
        if (std::holds_alternative<Update::LeaveText>(outgoing.text) && target->text) {
            outgoing.text = *target->text;
        }
        if (!outgoing.on) outgoing.on = target->on;
    }
    if (outgoing.isEmpty()) return;
    sendToReady(Message{outgoing});
}

void ConduoProvider::rename(const std::string& id, const std::string& name) {
    const std::string cleaned = Limits::clean(name, Limits::maxName);
    Control* target = control(id);
    if (cleaned.empty() || !target || target->name == cleaned) return;
    target->name = cleaned;
    sendToReady(Message{Update{id, std::nullopt, Update::LeaveText{}, std::nullopt, cleaned}});
}

void ConduoProvider::setControls(const std::vector<Control>& controls) {
    controls_ = Limits::tidy(controls);
    std::erase_if(echoDue_, [this](const std::string& id) { return control(id) == nullptr; });
    const Message message{Message::Controls{controls_}};
    for (const SessionPtr& session : std::vector<SessionPtr>(sessions_)) {
        if (!session->ready) continue;
        session->connection->send(message);
        std::erase_if(session->subscriptions, [this](const std::string& id) {
            const Control* meter = control(id);
            return !meter || meter->kind != Control::Kind::meter();
        });
    }
    recomputeWatched();
}

void ConduoProvider::sendMeter(const std::string& id, const std::vector<double>& levels) {
    if (!watchedMeters_.contains(id) || levels.empty()) return;
    std::vector<double> sent;
    for (std::size_t i = 0; i < levels.size() && i < 2; ++i)
        sent.push_back(sentMeterLevel(levels[i]));
    const Message message{Message::Meter{id, std::move(sent)}};
    for (const SessionPtr& session : std::vector<SessionPtr>(sessions_)) {
        if (session->ready && session->subscriptions.contains(id)) {
            session->connection->send(message);
        }
    }
}

void ConduoProvider::sendToReady(const Message& message) {
    // A send over the queue limits closes a session, which leaves the list: walk a copy.
    for (const SessionPtr& session : std::vector<SessionPtr>(sessions_)) {
        if (session->ready) session->connection->send(message);
    }
}

void ConduoProvider::recomputeWatched() {
    std::set<std::string> watched;
    for (const SessionPtr& session : sessions_) {
        watched.insert(session->subscriptions.begin(), session->subscriptions.end());
    }
    if (watched == watchedMeters_) return;
    watchedMeters_ = std::move(watched);
    if (onWatchedMetersChange) onWatchedMetersChange(watchedMeters_);
}

void ConduoProvider::stop() {
    if (!running_) return;
    running_ = false;
    if (port_) (void)services_.bus.post(discovery_.goodbyeName(), announcement().json());
    observers_.removeAll();
    restartTask_.cancel();
    announceTask_.cancel();
    listener_.reset();
    port_.reset();
    for (const SessionPtr& session : std::vector<SessionPtr>(sessions_)) {
        session->connection->close();
    }
    sessions_.clear();
    recomputeWatched();
}

}  // namespace conduo
