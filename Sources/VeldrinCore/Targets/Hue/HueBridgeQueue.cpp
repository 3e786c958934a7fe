#include "VeldrinCore/Targets/Hue/HueBridgeQueue.h"

#include <algorithm>

#include "VeldrinCore/Targets/Hue/HueResourceLoad.h"
#include "VeldrinCore/Targets/Hue/HueTrust.h"

namespace veldrin {

HueBridgeQueue::HueBridgeQueue(HttpClient& http, Scheduler& scheduler, const Clock& clock,
                               const NetworkSettings& settings)
    : http_(http),
      scheduler_(scheduler),
      clock_(clock),
      host_(settings.hueBridgeHost),
      appKey_(settings.hueAppKey),
      trust_(HueTrust::evaluator(settings.hueBridgeHost, HueResourceLoad::trustInputs(settings))) {}

void HueBridgeQueue::request(std::string method, std::string path, std::optional<Json> body,
                             Completion completion) {
    const bool isRead = method == "GET";
    if (isRead) {
        auto shared = reads_.find(path);
        if (shared != reads_.end()) {
            shared->second->completions.push_back(std::move(completion));
            return;
        }
    }
    auto job = std::make_shared<Job>();
    job->isRead = isRead;
    job->method = std::move(method);
    job->path = std::move(path);
    job->body = std::move(body);
    job->completions.push_back(std::move(completion));
    if (isRead) reads_[job->path] = job;
    admit(job);
}

bool HueBridgeQueue::mayStart(bool isRead) const {
    if (!isRead) return running_ < kMaxRunning;
    return running_ < kMaxRunning && readsRunning_ < kMaxReads && waiting_.empty();
}

// Starts the job when its limits allow, else puts it at the end of its waiting list.
void HueBridgeQueue::admit(const std::shared_ptr<Job>& job) {
    if (mayStart(job->isRead)) {
        start(job);
    } else {
        (job->isRead ? waitingReads_ : waiting_).push_back(job);
    }
}

void HueBridgeQueue::start(const std::shared_ptr<Job>& job) {
    ++running_;
    started_.push_back(job);
    if (!job->isRead) {
        send(job);
        return;
    }
    ++readsRunning_;
    // Reads are spaced by the moments they were let start, not by when they were sent.
    const double now = clock_.now();
    const double delay = lastStart_ ? kReadSpacing - (now - *lastStart_) : 0.0;
    lastStart_ = now + std::max(delay, 0.0);
    if (delay > 0) {
        std::weak_ptr<Job> weak = job;
        job->spacing = scheduler_.after(delay, [this, weak] {
            if (auto held = weak.lock()) send(held);
        });
    } else {
        send(job);
    }
}

void HueBridgeQueue::send(const std::shared_ptr<Job>& job) {
    std::weak_ptr<Job> weak = job;
    // The request may fail before it is sent (a bad address); its completion then runs here.
    job->exchange = HueAPI::request(http_, job->method, job->path, job->body, host_, appKey_,
                                    trust_, [this, weak](const HueReply& reply) {
                                        if (auto held = weak.lock()) finish(held, reply);
                                    });
}

void HueBridgeQueue::finish(const std::shared_ptr<Job>& job, const HueReply& reply) {
    auto found = std::find(started_.begin(), started_.end(), job);
    if (found == started_.end()) return;
    started_.erase(found);
    if (job->isRead) {
        auto shared = reads_.find(job->path);
        if (shared != reads_.end() && shared->second == job) reads_.erase(shared);
    }
    release(job->isRead);
    for (const auto& completion : job->completions) {
        if (completion) completion(reply);
    }
}

void HueBridgeQueue::release(bool isRead) {
    --running_;
    if (isRead) --readsRunning_;
    // One waiter per release, writes first; it tests its limits again and, when they still
    // hold it back, waits at the end of its list.
    std::deque<std::shared_ptr<Job>>& list = !waiting_.empty() ? waiting_ : waitingReads_;
    if (list.empty()) return;
    auto next = list.front();
    list.pop_front();
    admit(next);
}

void HueBridgeQueue::announceColor(std::optional<double> hue, const std::string& resource,
                                   std::uint64_t sender) {
    colorSetAt_[resource] = clock_.now();
    auto listeners = colorListeners_.find(resource);
    if (listeners == colorListeners_.end()) return;
    // Copied: a listener may stop listening (or another start) while it is told.
    std::vector<std::pair<std::uint64_t, ColorCallback>> told(listeners->second.begin(),
                                                              listeners->second.end());
    for (const auto& [id, callback] : told) {
        if (id != sender && callback) callback(hue);
    }
}

void HueBridgeQueue::listenForColor(const std::string& resource, std::uint64_t id,
                                    ColorCallback callback) {
    colorListeners_[resource][id] = std::move(callback);
}

void HueBridgeQueue::stopListeningForColor(const std::string& resource, std::uint64_t id) {
    auto listeners = colorListeners_.find(resource);
    if (listeners != colorListeners_.end()) listeners->second.erase(id);
}

bool HueBridgeQueue::colorRecentlySet(const std::string& resource) const {
    auto at = colorSetAt_.find(resource);
    return at != colorSetAt_.end() && clock_.now() - at->second < kColorWindow;
}

}  // namespace veldrin
