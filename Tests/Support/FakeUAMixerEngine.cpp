#include "Support/FakeUAMixerEngine.h"

#include <utility>

namespace veldrin::test {

namespace {

constexpr std::string_view kValueSuffix = "/value";

std::string parentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

FakeUAMixerEngine::FakeUAMixerEngine(FakeSocketFactory& sockets, ManualScheduler& scheduler)
    : sockets_(sockets), scheduler_(scheduler) {
    sockets_.onConnect = [this](FakeStreamSocket& socket) {
        FakeStreamSocket* raw = &socket;
        ++connectionCount;
        socket_ = raw;
        pending_.clear();
        subscriptions.clear();
        raw->onDestroyed = [this, raw] {
            if (socket_ == raw) socket_ = nullptr;
        };
        tasks_.push_back(scheduler_.after(0, [this, raw] {
            if (socket_ != raw) return;
            if (running_) {
                accept(*raw);
            } else {
                raw->fail(TransportError::Kind::refused, "Connection refused.");
            }
        }));
    };
}

FakeUAMixerEngine::~FakeUAMixerEngine() {
    sockets_.onConnect = nullptr;
    if (socket_ != nullptr) {
        socket_->onDestroyed = nullptr;
        socket_->onSent = nullptr;
    }
}

void FakeUAMixerEngine::accept(FakeStreamSocket& socket) {
    socket.onSent = [this] { tasks_.push_back(scheduler_.after(0, [this] { readCommands(); })); };
    socket.acceptConnection();
}

void FakeUAMixerEngine::stop() {
    running_ = false;
    if (socket_ != nullptr && socket_->isOpen()) {
        socket_->fail(TransportError::Kind::lost, "The connection was lost.");
    }
}

void FakeUAMixerEngine::readCommands() {
    if (socket_ == nullptr || !socket_->isOpen()) return;
    pending_ += socket_->takeSent();
    std::size_t end;
    while ((end = pending_.find('\0')) != std::string::npos) {
        std::string command = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        commands.push_back(command);
        handle(command);
    }
}

std::vector<std::string> FakeUAMixerEngine::takeCommands() {
    return std::exchange(commands, {});
}

void FakeUAMixerEngine::handle(const std::string& command) {
    const auto space = command.find(' ');
    const std::string verb = command.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : command.substr(space + 1);
    if (verb == "subscribe") {
        subscriptions.insert(rest);
    } else if (verb == "unsubscribe") {
        subscriptions.erase(rest);
    } else if (verb == "get") {
        if (!silentPaths.contains(rest)) sendFrame(reply(rest));
    } else if (verb == "set") {
        const auto valueStart = rest.find(' ');
        std::string path = rest.substr(0, valueStart);
        if (!path.ends_with(kValueSuffix) || valueStart == std::string::npos) return;
        path.resize(path.size() - kValueSuffix.size());
        const Json value = Json::parse(rest.substr(valueStart + 1), nullptr, false);
        if (!value.is_discarded()) setValue(path, value);
    }
}

Json FakeUAMixerEngine::reply(const std::string& path) const {
    if (path.ends_with(kValueSuffix)) {
        const auto found = values_.find(path.substr(0, path.size() - kValueSuffix.size()));
        if (found != values_.end()) return {{"path", path}, {"data", found->second}};
    }
    if (const auto found = values_.find(path); found != values_.end()) {
        Json data = {{"value", found->second}};
        if (const auto attributes = attributes_.find(path); attributes != attributes_.end()) {
            data.update(attributes->second);
        }
        return {{"path", path}, {"data", data}};
    }
    if (hasNode(path)) {
        Json children = Json::object();
        Json properties = Json::object();
        const std::string prefix = path + "/";
        for (const auto& [key, value] : values_) {
            if (!key.starts_with(prefix)) continue;
            const std::string below = key.substr(prefix.size());
            const auto slash = below.find('/');
            if (slash == std::string::npos) {
                properties[below] = {{"value", value}};
            } else {
                children[below.substr(0, slash)] = Json::object();
            }
        }
        for (const auto& node : nodes_) {
            if (!node.starts_with(prefix)) continue;
            const std::string below = node.substr(prefix.size());
            children[below.substr(0, below.find('/'))] = Json::object();
        }
        return {{"path", path}, {"data", {{"children", children}, {"properties", properties}}}};
    }
    return {{"path", path}, {"error", "not found"}};
}

bool FakeUAMixerEngine::hasNode(const std::string& path) const {
    const std::string prefix = path + "/";
    for (const auto& [key, value] : values_) {
        if (key.starts_with(prefix)) return true;
    }
    for (const auto& node : nodes_) {
        if (node == path || node.starts_with(prefix)) return true;
    }
    return false;
}

void FakeUAMixerEngine::setValue(const std::string& path, const Json& value) {
    values_[path] = value;
    if (subscriptions.contains(path) || subscriptions.contains(parentOf(path))) {
        sendFrame({{"path", path + std::string(kValueSuffix)}, {"data", value}});
    }
}

void FakeUAMixerEngine::addNode(const std::string& path) {
    nodes_.insert(path);
}

void FakeUAMixerEngine::sendFrame(const Json& frame) {
    std::string bytes = frame.dump();
    bytes.push_back('\0');
    sendRaw(bytes);
}

void FakeUAMixerEngine::sendRaw(const std::string& bytes) {
    FakeStreamSocket* target = socket_;
    tasks_.push_back(scheduler_.after(0, [this, target, bytes] {
        if (socket_ == target && target != nullptr && target->isOpen()) target->peerSends(bytes);
    }));
}

}  // namespace veldrin::test
