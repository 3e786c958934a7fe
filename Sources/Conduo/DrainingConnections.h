#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Scheduler.h"
#include "VeldrinCore/Platform/StreamSocket.h"

namespace conduo {

// The connections that linger after an error line: each stays open for half a second so the
// peer can read why it was cut off, while whatever it still sends is thrown away. At most 32
// linger at once, so a flood of bad peers can't pile up half-closed sockets. One per process,
// shared by every `LineConnection`, which it must outlive.
class DrainingConnections {
  public:
    static constexpr std::size_t maxDraining = 32;
    static constexpr double drainSeconds = 0.5;

    explicit DrainingConnections(veldrin::Scheduler& scheduler) : scheduler_(scheduler) {}
    DrainingConnections(const DrainingConnections&) = delete;
    DrainingConnections& operator=(const DrainingConnections&) = delete;

    std::size_t count() const { return drains_.size(); }
    bool isFull() const { return drains_.size() >= maxDraining; }

    // Takes over `socket`, whose final line was sent and whose sending side was shut: reads
    // and drops what arrives, closes when the peer ends or fails, and in any case closes and
    // releases it after `drainSeconds`.
    void drain(std::unique_ptr<veldrin::StreamSocket> socket);

    // Closes `socket` now and destroys it on the next turn of the loop: its owner may be
    // going away inside one of the socket's own signals, which must not destroy it.
    void retire(std::unique_ptr<veldrin::StreamSocket> socket);

  private:
    struct Drain {
        std::unique_ptr<veldrin::StreamSocket> socket;
        veldrin::Connection ended;
        veldrin::Task deadline;
    };

    void release(std::uint64_t id);
    void destroyRetired(std::uint64_t id);

    veldrin::Scheduler& scheduler_;
    std::map<std::uint64_t, Drain> drains_;
    std::map<std::uint64_t, Drain> retired_;
    std::uint64_t nextId_ = 0;
};

}  // namespace conduo
