#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Support/FakeSocketFactory.h"
#include "Support/ManualScheduler.h"
#include "VeldrinCore/Foundation/Json.h"

namespace veldrin::test {

// A UA Mixer Engine in memory, serving the client over the fake transport. Its tree is a set
// of property values by path ("/devices/0/inputs/3/Mute"); a node exists when something lies
// under it (or it was added empty). It answers "get" of a node with its "children" and
// "properties", of a property with {"value": …}, of "<property>/value" with the value, and of
// anything else with an "error" frame; it reports changes of subscribed properties (and of
// properties directly under subscribed nodes). Replies go out on the next turn of the
// scheduler, like a real peer's.
class FakeUAMixerEngine {
  public:
    FakeUAMixerEngine(FakeSocketFactory& sockets, ManualScheduler& scheduler);
    ~FakeUAMixerEngine();
    FakeUAMixerEngine(const FakeUAMixerEngine&) = delete;
    FakeUAMixerEngine& operator=(const FakeUAMixerEngine&) = delete;

    // Sets a property and reports it to its subscribers.
    void setValue(const std::string& path, const Json& value);
    // Adds a node with nothing under it.
    void addNode(const std::string& path);
    // Members a "get" of the property answers besides its value ("min", "max", "default").
    void setAttributes(const std::string& path, const Json& attributes) {
        attributes_[path] = attributes;
    }

    // Stops: the open connection is lost and new ones are refused, until `start()`.
    void stop();
    void start() { running_ = true; }
    bool isRunning() const { return running_; }
    // Whether the client holds an open connection to the engine.
    bool hasConnection() const { return socket_ != nullptr && socket_->isOpen(); }

    // Sends raw bytes to the connected client (on the next turn).
    void sendRaw(const std::string& bytes);

    // Every command received, in order, without its NUL.
    std::vector<std::string> commands;
    // Commands received since the last call.
    std::vector<std::string> takeCommands();
    // Paths whose "get" is never answered.
    std::set<std::string> silentPaths;
    // What the engine follows for the client.
    std::set<std::string> subscriptions;
    int connectionCount = 0;

  private:
    void accept(FakeStreamSocket& socket);
    void readCommands();
    void handle(const std::string& command);
    Json reply(const std::string& path) const;
    bool hasNode(const std::string& path) const;
    void sendFrame(const Json& frame);

    FakeSocketFactory& sockets_;
    ManualScheduler& scheduler_;
    bool running_ = true;
    FakeStreamSocket* socket_ = nullptr;
    std::string pending_;
    std::map<std::string, Json> values_;
    std::set<std::string> nodes_;
    std::map<std::string, Json> attributes_;
    std::vector<Task> tasks_;
};

}  // namespace veldrin::test
