#include "Conduo/ConduoConsumer.h"

#include <algorithm>

#include "Conduo/Limits.h"
#include "VeldrinCore/Foundation/Overloaded.h"

namespace conduo {

namespace {

std::optional<std::string> cleanedVersion(const std::optional<std::string>& version) {
    if (!version) return std::nullopt;
    return Limits::clean(*version, Limits::maxName);
}

// The known kinds only, tidied.
std::vector<Control> knownControls(const std::vector<Control>& controls) {
    std::vector<Control> known;
    for (const Control& control : controls) {
        if (control.kind.isKnown()) known.push_back(control);
    }
    return Limits::tidy(known);
}

}  // namespace

const Control* ConduoConsumer::Provider::control(const std::string& id) const {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [&](const Control& control) { return control.id == id; });
    return found == controls.end() ? nullptr : &*found;
}

ConduoConsumer::Provider ConduoConsumer::Provider::remembered() const {
    Provider copy = *this;
    copy.isConnected = false;
    for (Control& control : copy.controls) control = control.definition();
    return copy;
}

ConduoConsumer::ConduoConsumer(Services services, const std::string& app, const std::string& name,
                               const std::optional<std::string>& version, Discovery discovery)
    : services_(services),
      identity_{Limits::clean(app, Limits::maxName), Limits::clean(name, Limits::maxName),
                cleanedVersion(version), conduoProtocolVersion, std::nullopt},
      discovery_(std::move(discovery)),
      observers_(services.bus),
      log_(Discovery::standard().prefix, "consumer") {}

ConduoConsumer::~ConduoConsumer() {
    observers_.removeAll();
    // The connections go without calling back into a half-destroyed consumer.
    for (auto* links : {&links_, &candidates_}) {
        for (auto& [app, link] : *links) {
            link->handshakeTimeout.cancel();
            link->connection->onClose = nullptr;
        }
    }
}

const ConduoConsumer::Provider* ConduoConsumer::provider(const std::string& app) const {
    for (const Provider& record : *providers_) {
        if (record.app == app) return &record;
    }
    return nullptr;
}

void ConduoConsumer::start() {
    if (running_) return;
    running_ = true;
    Discovery::observe(discovery_.announceName(), observers_, [this](const Discovery::Notice& n) {
        if (auto announcement = Announcement::fromNotice(n)) announced(*announcement);
    });
    Discovery::observe(discovery_.goodbyeName(), observers_, [this](const Discovery::Notice& n) {
        if (auto announcement = Announcement::fromNotice(n)) heardGoodbye(*announcement);
    });
    query();
}

void ConduoConsumer::stop() {
    if (!running_) return;
    running_ = false;
    observers_.removeAll();
    requeryTask_.cancel();
    std::vector<LinkPtr> taken;
    for (auto* links : {&links_, &candidates_}) {
        for (auto& [app, link] : *links) taken.push_back(link);
        links->clear();
    }
    for (const LinkPtr& link : taken) link->connection->close();
    std::vector<std::string> connected;
    for (const Provider& record : *providers_) {
        if (record.isConnected) connected.push_back(record.app);
    }
    for (const std::string& app : connected) {
        modify(app, [](Provider& record) { record = record.remembered(); });
    }
}

void ConduoConsumer::query() {
    // A consumer without a bus simply finds nobody; there is no one to tell.
    (void)services_.bus.post(discovery_.queryName(), "");
}

void ConduoConsumer::connect(const Announcement& announcement) {
    announced(announcement);
}

bool ConduoConsumer::plausible(const Announcement& announcement, const veldrin::LocalPeers& peers) {
    if (!peers.loopbackListenerIsOurs(announcement.port)) return false;
    const auto processes = peers.applicationProcesses(announcement.app);
    if (processes.empty()) return true;
    if (!announcement.pid) return false;
    return std::find(processes.begin(), processes.end(), *announcement.pid) != processes.end();
}

void ConduoConsumer::announced(const Announcement& announcement) {
    if (!running_ || announcement.protocol < conduoProtocolVersion) return;
    if (announcement.app == identity_.app) return;
    if (!plausible(announcement, services_.peers)) return;

    const std::string& app = announcement.app;
    auto current = links_.find(app);
    if (current == links_.end()) {
        if (!provider(app) && providers_->size() + links_.size() >= Limits::maxProviders) return;
        links_[app] = open(announcement);
        return;
    }
    LinkPtr link = current->second;
    if (link->port == announcement.port) return;
    if (!link->ready) {
        link->replaced = true;
        link->connection->close();
        links_[app] = open(announcement);
        return;
    }
    if (auto candidate = candidates_.find(app); candidate != candidates_.end()) {
        if (candidate->second->port == announcement.port) return;
        LinkPtr old = candidate->second;
        old->connection->close();
    }
    candidates_[app] = open(announcement);
}

void ConduoConsumer::heardGoodbye(const Announcement& announcement) {
    const auto current = links_.find(announcement.app);
    if (current != links_.end() && current->second->port == announcement.port) {
        current->second->goodbyeHeard = true;
    }
}

ConduoConsumer::LinkPtr ConduoConsumer::open(const Announcement& announcement) {
    auto link = std::make_shared<Link>();
    link->app = announcement.app;
    link->name = announcement.name;
    link->port = announcement.port;
    link->connection = LineConnection::loopback(announcement.port, services_.sockets,
                                                services_.scheduler, services_.draining);
    const Hello hello{identity_.app, identity_.name, identity_.version, conduoProtocolVersion,
                      announcement.key};
    std::weak_ptr<Link> weak = link;
    LineConnection* connection = link->connection.get();
    connection->onReady = [connection, hello] { connection->send(Message{hello}); };
    connection->onMessage = [this, weak](const Message& message) {
        if (auto held = weak.lock()) handle(message, held);
    };
    connection->onClose = [this, weak] {
        if (auto held = weak.lock()) closed(held);
    };
    link->handshakeTimeout = services_.scheduler.after(handshakeSeconds, [weak] {
        auto held = weak.lock();
        if (held && !held->ready) held->connection->close("No controls");
    });
    connection->start();
    return link;
}

void ConduoConsumer::handle(const Message& message, const LinkPtr& link) {
    std::visit(veldrin::Overloaded{
                   [&](const Hello& hello) {
                       if (link->heardHello) return;
                       if (hello.app != link->app) {
                           link->connection->close("Announced as " + link->app +
                                                   ", but said hello as " + hello.app);
                           return;
                       }
                       link->heardHello = true;
                       link->name = hello.name;
                       link->version = hello.version;
                   },
                   [&](const Message::Controls& controls) {
                       if (!link->heardHello) {
                           link->connection->close("Send hello first");
                           return;
                       }
                       applyControls(controls.controls, link);
                   },
                   [&](const Update& update) {
                       if (!link->ready || !isCurrent(link)) return;
                       modify(link->app, [&](Provider& record) {
                           for (Control& control : record.controls) {
                               if (control.id != update.id) continue;
                               control.apply(update);
                               break;
                           }
                       });
                   },
                   [&](const Message::Meter& meter) {
                       if (!link->ready || !isCurrent(link)) return;
                       const auto wanted = wantedMeters_.find(link->app);
                       if (wanted == wantedMeters_.end() || !wanted->second.contains(meter.id))
                           return;
                       const Provider* record = provider(link->app);
                       const Control* control = record ? record->control(meter.id) : nullptr;
                       if (!control || control->kind != Control::Kind::meter()) return;
                       const auto count =
                           static_cast<std::size_t>(std::max(control->channels.value_or(1), 1));
                       std::vector<double> levels(
                           meter.levels.begin(),
                           meter.levels.begin() +
                               static_cast<std::ptrdiff_t>(std::min(count, meter.levels.size())));
                       if (onMeter) onMeter(link->app, meter.id, levels);
                   },
                   [&](const Message::Error& error) {
                       log_.info("{} says: {}", veldrin::privateText(link->app),
                                 veldrin::privateText(error.message));
                       if (onError) onError(link->app, error.message);
                   },
                   [](const auto&) {},
               },
               message.payload);
}

void ConduoConsumer::applyControls(const std::vector<Control>& received, const LinkPtr& link) {
    const std::vector<Control> controls = knownControls(received);
    const bool wasReady = link->ready;
    if (!wasReady) becameReady(link);
    if (!isCurrent(link)) return;

    modify(link->app, [&](Provider& record) {
        record.name = link->name;
        record.version = link->version;
        record.controls = controls;
        record.isConnected = true;
    });

    std::set<std::string> subscribe;
    if (const auto wanted = wantedMeters_.find(link->app); wanted != wantedMeters_.end()) {
        for (const Control& control : controls) {
            if (control.kind == Control::Kind::meter() && wanted->second.contains(control.id)) {
                subscribe.insert(control.id);
            }
        }
    }
    for (const std::string& id : subscribe) {
        if (wasReady && link->subscribed.contains(id)) continue;
        link->connection->send(Message{Message::MeterSubscribe{id, true}});
    }
    link->subscribed = std::move(subscribe);
}

void ConduoConsumer::becameReady(const LinkPtr& link) {
    link->ready = true;
    link->handshakeTimeout.cancel();
    requeryDelay_ = firstRequerySeconds;
    const std::string app = link->app;
    if (auto candidate = candidates_.find(app);
        candidate != candidates_.end() && candidate->second == link) {
        candidates_.erase(candidate);
        LinkPtr previous;
        if (auto current = links_.find(app); current != links_.end()) previous = current->second;
        links_[app] = link;
        if (previous) {
            previous->replaced = true;
            previous->connection->close();
        }
    }
    if (!isCurrent(link) || provider(app)) return;
    if (providers_->size() < Limits::maxProviders) {
        auto list = *providers_;
        list.push_back(Provider{app, link->name, std::nullopt, {}, false});
        providers_ = std::move(list);
    } else {
        link->connection->close();
    }
}

void ConduoConsumer::closed(const LinkPtr& link) {
    link->handshakeTimeout.cancel();
    const std::string app = link->app;
    if (auto candidate = candidates_.find(app);
        candidate != candidates_.end() && candidate->second == link) {
        candidates_.erase(candidate);
        return;
    }
    const auto current = links_.find(app);
    if (current == links_.end() || current->second != link) return;
    links_.erase(current);
    modify(app, [](Provider& record) { record = record.remembered(); });
    if (auto candidate = candidates_.find(app); candidate != candidates_.end()) {
        links_[app] = candidate->second;
        candidates_.erase(candidate);
    } else if (running_ && !link->replaced && !link->goodbyeHeard) {
        requery();
    }
}

void ConduoConsumer::requery() {
    if (requeryTask_) return;
    const double delay = requeryDelay_;
    requeryDelay_ = std::min(delay * 2, longestRequerySeconds);
    requeryTask_ = services_.scheduler.after(delay, [this] {
        requeryTask_ = veldrin::Task();
        if (running_) query();
    });
}

ConduoConsumer::Link* ConduoConsumer::readyLink(const std::string& app) const {
    const auto found = links_.find(app);
    if (found == links_.end() || !found->second->ready) return nullptr;
    return found->second.get();
}

bool ConduoConsumer::isCurrent(const LinkPtr& link) const {
    const auto found = links_.find(link->app);
    return found != links_.end() && found->second == link;
}

void ConduoConsumer::modify(const std::string& app, const std::function<void(Provider&)>& change) {
    const auto& list = *providers_;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const Provider& p) { return p.app == app; });
    if (found == list.end()) return;
    Provider changed = *found;
    change(changed);
    if (changed == *found) return;
    auto copy = list;
    copy[static_cast<std::size_t>(found - list.begin())] = changed;
    providers_ = std::move(copy);
    if (onChange) onChange(changed);
}

void ConduoConsumer::remember(const std::vector<Provider>& records) {
    auto list = *providers_;
    for (const Provider& given : records) {
        const bool known = std::any_of(list.begin(), list.end(),
                                       [&](const Provider& p) { return p.app == given.app; });
        if (known || list.size() >= Limits::maxProviders) continue;
        Provider record;
        record.app = Limits::clean(given.app, Limits::maxName);
        if (record.app.empty()) continue;
        record.name = Limits::clean(given.name, Limits::maxName);
        if (record.name.empty()) record.name = record.app;
        record.version = cleanedVersion(given.version);
        for (const Control& control : knownControls(given.controls)) {
            record.controls.push_back(control.definition());
        }
        list.push_back(std::move(record));
    }
    providers_ = std::move(list);
}

void ConduoConsumer::forget(const std::string& app) {
    if (links_.contains(app)) return;
    auto list = *providers_;
    std::erase_if(list, [&](const Provider& p) { return p.app == app; });
    providers_ = std::move(list);
    wantedMeters_.erase(app);
}

std::pair<ConduoConsumer::Link*, const Control*> ConduoConsumer::sendable(
    const std::string& app, const std::string& id) const {
    Link* link = readyLink(app);
    const Provider* record = provider(app);
    const Control* control = record ? record->control(id) : nullptr;
    if (!link || !control) return {nullptr, nullptr};
    return {link, control};
}

bool ConduoConsumer::turn(const std::string& app, const std::string& id, double value) {
    auto [link, control] = sendable(app, id);
    if (!link || !control->isTurnable() || control->kind != Control::Kind::level()) return false;
    link->connection->send(Message{Message::Turn{id, Limits::limitValue(value), std::nullopt}});
    return true;
}

bool ConduoConsumer::turnSteps(const std::string& app, const std::string& id, int steps) {
    if (steps == 0) return false;
    auto [link, control] = sendable(app, id);
    if (!link || control->kind != Control::Kind::steps()) return false;
    link->connection->send(
        Message{Message::Turn{id, std::nullopt, std::clamp(steps, -maxSteps, maxSteps)}});
    return true;
}

bool ConduoConsumer::press(const std::string& app, const std::string& id, bool down) {
    auto [link, control] = sendable(app, id);
    if (!link || !control->kind.presses()) return false;
    link->connection->send(Message{Message::Press{id, down}});
    return true;
}

bool ConduoConsumer::tap(const std::string& app, const std::string& id) {
    if (!press(app, id, true)) return false;
    return press(app, id, false);
}

void ConduoConsumer::watchMeter(const std::string& app, const std::string& id, bool on) {
    auto& wanted = wantedMeters_[app];
    const bool changed = on ? wanted.insert(id).second : wanted.erase(id) > 0;
    if (!changed) return;
    auto [link, control] = sendable(app, id);
    if (!link || control->kind != Control::Kind::meter()) return;
    if (on) {
        link->subscribed.insert(id);
    } else {
        link->subscribed.erase(id);
    }
    link->connection->send(Message{Message::MeterSubscribe{id, on}});
}

}  // namespace conduo

namespace veldrin {

Json JsonCoding<conduo::ConduoConsumer::Provider>::encode(
    const conduo::ConduoConsumer::Provider& provider) {
    Json json = Json::object();
    json["app"] = provider.app;
    json["name"] = provider.name;
    if (provider.version) json["version"] = *provider.version;
    json["controls"] = toJson(provider.controls);
    json["isConnected"] = provider.isConnected;
    return json;
}

conduo::ConduoConsumer::Provider JsonCoding<conduo::ConduoConsumer::Provider>::decode(
    const Json& json, const std::string& path) {
    const JsonObjectReader reader(json, path);
    conduo::ConduoConsumer::Provider provider;
    provider.app = reader.required<std::string>("app");
    provider.name = reader.required<std::string>("name");
    provider.version = reader.optional<std::string>("version");
    provider.controls = reader.required<std::vector<conduo::Control>>("controls");
    provider.isConnected = reader.required<bool>("isConnected");
    return provider;
}

}  // namespace veldrin
