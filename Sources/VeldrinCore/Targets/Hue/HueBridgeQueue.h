#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Json.h"
#include "VeldrinCore/Model/NetworkSettings.h"
#include "VeldrinCore/Platform/Clock.h"
#include "VeldrinCore/Platform/HttpClient.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/Task.h"
#include "VeldrinCore/Targets/Hue/HueAPI.h"

namespace veldrin {

// Every request the light targets of one bridge send goes through its queue: at most 4 at
// once and at most 2 of them reads, state changes before reads, reads started at least 0.1 s
// apart, and reads of one path that overlap in time share one request. The queue also passes
// the colour one target sets to the other targets of the same resource, and remembers for
// 3 s that the resource was coloured so the bridge's own colour reports can be ignored.
class HueBridgeQueue {
  public:
    static constexpr int kMaxRunning = 4;
    static constexpr int kMaxReads = 2;
    static constexpr double kReadSpacing = 0.1;
    static constexpr double kColorWindow = 3.0;

    using Completion = std::function<void(const HueReply&)>;
    // A hue on the colour circle, 0…1, or none for no colour.
    using ColorCallback = std::function<void(std::optional<double> hue)>;

    // Requests go to the settings' host with its key, under its pin (or, before one is
    // pinned, its bridge id); a certificate that matches neither never receives the key.
    HueBridgeQueue(HttpClient& http, Scheduler& scheduler, const Clock& clock,
                   const NetworkSettings& settings);
    HueBridgeQueue(const HueBridgeQueue&) = delete;
    HueBridgeQueue& operator=(const HueBridgeQueue&) = delete;

    // Sends `method` on `path` (relative to the key, no leading "/") once a slot is free.
    // "GET" is a read; everything else is a write. `completion` runs once with the result;
    // callers sharing a read all get the same one.
    void request(std::string method, std::string path, std::optional<Json> body,
                 Completion completion);

    // A fresh id for a colour listener of this queue.
    std::uint64_t makeListenerID() { return ++lastListenerID_; }
    // Marks `resource` as coloured now and tells every listener of it but `sender` the hue.
    void announceColor(std::optional<double> hue, const std::string& resource,
                       std::uint64_t sender);
    // Registers (or replaces) the listener `id` of `resource`.
    void listenForColor(const std::string& resource, std::uint64_t id, ColorCallback callback);
    void stopListeningForColor(const std::string& resource, std::uint64_t id);
    // A colour was announced for `resource` less than 3 s ago.
    bool colorRecentlySet(const std::string& resource) const;

  private:
    struct Job {
        bool isRead = false;
        std::string method;
        std::string path;
        std::optional<Json> body;
        std::vector<Completion> completions;
        Task spacing;
        Task exchange;
    };

    void admit(const std::shared_ptr<Job>& job);
    bool mayStart(bool isRead) const;
    void start(const std::shared_ptr<Job>& job);
    void send(const std::shared_ptr<Job>& job);
    void finish(const std::shared_ptr<Job>& job, const HueReply& reply);
    void release(bool isRead);

    HttpClient& http_;
    Scheduler& scheduler_;
    const Clock& clock_;
    std::string host_;
    std::string appKey_;
    TrustEvaluator trust_;

    int running_ = 0;
    int readsRunning_ = 0;
    std::deque<std::shared_ptr<Job>> waiting_;
    std::deque<std::shared_ptr<Job>> waitingReads_;
    // When the last read was let start; up to 0.1 s ahead while that read is held back.
    std::optional<double> lastStart_;
    std::map<std::string, std::shared_ptr<Job>> reads_;
    // Jobs that hold a slot: owned here so that nothing answers into a queue that is gone.
    std::vector<std::shared_ptr<Job>> started_;

    std::map<std::string, std::map<std::uint64_t, ColorCallback>> colorListeners_;
    std::map<std::string, double> colorSetAt_;
    std::uint64_t lastListenerID_ = 0;
};

}  // namespace veldrin
