#include "Conduo/DrainingConnections.h"

namespace conduo {

void DrainingConnections::drain(std::unique_ptr<veldrin::StreamSocket> socket) {
    const std::uint64_t id = nextId_++;
    Drain& drain = drains_[id];
    drain.socket = std::move(socket);
    veldrin::StreamSocket* raw = drain.socket.get();
    // Nobody listens to what arrives, so it is read and dropped; a peer that ends its side
    // ends the drain early (a failed socket has closed itself).
    drain.ended = raw->endOfInput.connect([raw] { raw->close(); });
    drain.deadline = scheduler_.after(drainSeconds, [this, id] { release(id); });
}

void DrainingConnections::release(std::uint64_t id) {
    const auto found = drains_.find(id);
    if (found == drains_.end()) return;
    if (found->second.socket->isOpen()) found->second.socket->close();
    drains_.erase(found);
}

void DrainingConnections::retire(std::unique_ptr<veldrin::StreamSocket> socket) {
    if (!socket) return;
    if (socket->isOpen()) socket->close();
    const std::uint64_t id = nextId_++;
    Drain& retired = retired_[id];
    retired.socket = std::move(socket);
    retired.deadline = scheduler_.after(0, [this, id] { destroyRetired(id); });
}

void DrainingConnections::destroyRetired(std::uint64_t id) {
    retired_.erase(id);
}

}  // namespace conduo
