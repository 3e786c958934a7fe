#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace veldrin {

// RAII link between a signal and one slot: destroying or resetting it disconnects.
// It holds the signal weakly, so it may outlive the signal safely.
class Connection {
  public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            disconnect();
            disconnect_ = std::exchange(other.disconnect_, {});
        }
        return *this;
    }
    ~Connection() { disconnect(); }

    void disconnect() {
        if (auto disconnect = std::exchange(disconnect_, {})) disconnect();
    }
    bool isConnected() const { return static_cast<bool>(disconnect_); }

  private:
    std::function<void()> disconnect_;
};

// Disconnects every connection of `connections` in order, first to last, and leaves the list
// empty. The list is taken first, so a disconnect that reaches back into its owner finds it
// already empty.
inline void disconnectAll(std::vector<Connection>& connections) {
    auto taken = std::exchange(connections, {});
    for (auto& connection : taken) connection.disconnect();
}

// Gives an object's own subscriptions the Connection shape: a Connection it makes runs its
// cancel function only while the object lives, so the Connection may outlive the object.
// Declare it as the object's last member: it then expires before any other member goes.
class ConnectionMaker {
  public:
    ConnectionMaker() = default;
    ConnectionMaker(const ConnectionMaker&) = delete;
    ConnectionMaker& operator=(const ConnectionMaker&) = delete;

    template <typename Cancel>
    [[nodiscard]] Connection make(Cancel cancel) const {
        return Connection([alive = std::weak_ptr<const bool>(alive_), cancel = std::move(cancel)] {
            if (alive.lock()) cancel();
        });
    }

  private:
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

// A list of callbacks called in connection order. Slots may connect or disconnect
// (themselves or others) while the signal emits; a slot disconnected during an
// emission is not called afterwards, one connected during it waits for the next.
// Emitting allocates nothing.
template <typename... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    Signal() : state_(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Connection connect(Slot slot) {
        const std::size_t id = ++state_->nextID;
        state_->entries.push_back(Entry{id, std::move(slot)});
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto state = weak.lock()) state->remove(id);
        });
    }

    void operator()(Args... args) const { notify(args...); }

    void notify(Args... args) const {
        State& state = *state_;
        const std::size_t count = state.entries.size();
        ++state.emitting;
        for (std::size_t i = 0; i < count && i < state.entries.size(); ++i) {
            if (state.entries[i].slot) state.entries[i].slot(args...);
        }
        if (--state.emitting == 0 && state.hasGaps) state.compact();
    }

    std::size_t connectionCount() const {
        std::size_t count = 0;
        for (const auto& entry : state_->entries) count += entry.slot ? 1 : 0;
        return count;
    }

  private:
    struct Entry {
        std::size_t id;
        Slot slot;
    };
    struct State {
        std::vector<Entry> entries;
        std::size_t nextID = 0;
        int emitting = 0;
        bool hasGaps = false;

        void remove(std::size_t id) {
            for (auto& entry : entries) {
                if (entry.id == id) {
                    entry.slot = nullptr;
                    hasGaps = true;
                }
            }
            if (emitting == 0) compact();
        }
        void compact() {
            std::erase_if(entries, [](const Entry& entry) { return !entry.slot; });
            hasGaps = false;
        }
    };
    std::shared_ptr<State> state_;
};

}  // namespace veldrin
