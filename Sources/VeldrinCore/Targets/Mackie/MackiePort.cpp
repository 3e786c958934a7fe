#include "VeldrinCore/Targets/Mackie/MackiePort.h"

#include <vector>

#include <algorithm>
#include <utility>

#include "VeldrinCore/Targets/Mackie/MackieSurface.h"

namespace veldrin {

MackiePort::MackiePort(MidiSystem& midi, Scheduler& scheduler, MackieSurface& surface)
    : midi_(midi), scheduler_(scheduler), surface_(surface) {}

std::unique_ptr<MackiePort> MackiePort::make(MidiSystem& midi, Scheduler& scheduler,
                                             const std::string& name, MackieSurface& surface) {
    std::unique_ptr<MackiePort> port(new MackiePort(midi, scheduler, surface));
    const auto source = midi.createVirtualSource(name);
    if (!source) return nullptr;
    port->source_ = *source;
    MackiePort* raw = port.get();
    const auto destination = midi.createVirtualDestination(
        name, [raw](MidiObjectRef, std::span<const std::uint32_t> words) { raw->arrived(words); });
    if (!destination) return nullptr;  // the destructor removes the source
    port->destination_ = *destination;
    return port;
}

MackiePort::~MackiePort() {
    if (destination_ != 0) midi_.disposeVirtualEndpoint(destination_);
    if (source_ != 0) midi_.disposeVirtualEndpoint(source_);
}

void MackiePort::send(std::span<const std::uint8_t> bytes) {
    for (std::size_t offset = 0; offset < bytes.size(); offset += kMaxSendBytes) {
        const auto piece = bytes.subspan(offset, std::min(kMaxSendBytes, bytes.size() - offset));
        const auto words = writer_.words(piece);
        if (!words.empty()) midi_.sendFromVirtualSource(source_, words);
    }
}

// The MIDI system calls in from its own read loop; the unit sees the bytes on the next turn,
// so nothing it does (a reply, a change of the extender count that removes this port) runs
// inside that loop.
void MackiePort::arrived(std::span<const std::uint32_t> words) {
    auto bytes = mackiePackets::bytes(words);
    if (bytes.empty()) return;
    inbox_.push_back(std::move(bytes));
    if (!delivery_.isActive()) delivery_ = scheduler_.after(0, [this] { deliver(); });
}

// A unit's observer may remove this very port (fewer extenders); the lists after that are
// dropped with it.
void MackiePort::deliver() {
    auto lists = std::exchange(inbox_, {});
    const std::weak_ptr<char> alive = alive_;
    for (const auto& bytes : lists) {
        if (alive.expired()) return;
        received(bytes);
    }
}

// The surface's observers may remove this port, parser included: a list is parsed whole first,
// then its messages are handed on while the port still exists.
void MackiePort::received(std::span<const std::uint8_t> bytes) {
    struct Message {
        bool isSysEx;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Message> messages;
    parser_.parse(
        bytes,
        [&messages](std::span<const std::uint8_t> message) {
            messages.push_back({false, {message.begin(), message.end()}});
        },
        [&messages](std::span<const std::uint8_t> body) {
            messages.push_back({true, {body.begin(), body.end()}});
        });
    const std::weak_ptr<char> alive = alive_;
    for (const Message& message : messages) {
        if (alive.expired()) return;
        if (message.isSysEx) {
            surface_.receivedSysEx(message.bytes);
        } else {
            surface_.received(message.bytes);
        }
    }
}

}  // namespace veldrin
