#include "Conduo/LineConnection.h"

#include <algorithm>

#include "VeldrinCore/Foundation/Overloaded.h"

namespace conduo {

namespace {

constexpr std::string_view kLoopbackAddress = "127.0.0.1";
// Loopback either answers at once or not at all; the consumer's own handshake time-out is 5 s.
constexpr double kConnectTimeoutSeconds = 5.0;

// Blank lines (spaces, tabs and carriage returns only) are skipped between messages.
bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

LineConnection::LineConnection(std::unique_ptr<veldrin::StreamSocket> socket,
                               veldrin::Scheduler& scheduler, DrainingConnections& draining)
    : socket_(std::move(socket)), scheduler_(scheduler), draining_(draining) {}

LineConnection::~LineConnection() {
    *alive_ = false;
    connectedSlot_.disconnect();
    receivedSlot_.disconnect();
    endSlot_.disconnect();
    closedSlot_.disconnect();
    writtenSlot_.disconnect();
    // The owner may let go inside one of the socket's signals: the socket is closed now and
    // destroyed once the signal is done.
    draining_.retire(std::move(socket_));
}

std::unique_ptr<LineConnection> LineConnection::loopback(int port, veldrin::SocketFactory& sockets,
                                                         veldrin::Scheduler& scheduler,
                                                         DrainingConnections& draining) {
    return std::make_unique<LineConnection>(
        sockets.connect(std::string(kLoopbackAddress), port, kConnectTimeoutSeconds), scheduler,
        draining);
}

void LineConnection::start() {
    if (state_ != State::created) return;
    state_ = State::preparing;
    veldrin::StreamSocket& socket = *socket_;
    connectedSlot_ = socket.connected.connect([this] { becomeReady(); });
    receivedSlot_ = socket.received.connect([this](std::string_view bytes) { received(bytes); });
    // The peer ending its side ends the connection: lines already consumed were delivered,
    // an unterminated rest is dropped.
    endSlot_ = socket.endOfInput.connect([this] { closeAtOnce(); });
    closedSlot_ = socket.closed.connect([this](const auto&) { closeAtOnce(); });
    writtenSlot_ = socket.bytesWritten.connect([this](std::size_t count) { written(count); });
    // An accepted socket is connected already; it becomes ready on the next turn of the loop,
    // like a connecting one.
    if (socket.isOpen()) readyTask_ = scheduler_.after(0, [this] { becomeReady(); });
}

void LineConnection::becomeReady() {
    if (state_ != State::preparing) return;
    state_ = State::ready;
    readyTask_.cancel();
    if (auto handler = onReady) handler();
}

void LineConnection::received(std::string_view bytes) {
    if (state_ == State::closed) return;
    // Bytes can only come from a connected socket, even when they overtake its ready report.
    if (state_ == State::preparing) {
        const auto alive = alive_;
        becomeReady();
        if (!*alive || state_ == State::closed) return;
    }
    consume(bytes);
}

void LineConnection::consume(std::string_view bytes) {
    const auto alive = alive_;
    // The waiting bytes hold no line feed: only the new ones are searched, so a line that
    // arrives a byte at a time costs time in proportion to its length.
    const std::size_t searchFrom = buffer_.size();
    buffer_.append(bytes);
    std::size_t start = 0;
    for (std::size_t end = buffer_.find('\n', searchFrom); end != std::string::npos;
         end = buffer_.find('\n', start)) {
        // A carriage return before the line feed stays in the line; JSON reads it as space.
        const std::string line = buffer_.substr(start, end - start);
        start = end + 1;
        if (line.size() > maxLine) {
            closeForLongLine();
            return;
        }
        if (!handleLine(line)) return;
        if (!*alive || state_ == State::closed) return;
    }
    buffer_.erase(0, start);
    if (buffer_.size() > maxLine) closeForLongLine();
}

// Decodes one line and hands it on; false when the line closed the connection.
bool LineConnection::handleLine(std::string_view line) {
    if (isBlank(line) || !onMessage) return true;
    auto decoded = Message::decode(line);
    if (auto* message = std::get_if<Message>(&decoded)) {
        auto handler = onMessage;  // the handler may replace or clear the member
        handler(*message);
        return true;
    }
    if (auto* error = std::get_if<Message::DecodeError>(&decoded)) {
        close(error->description);
    } else {
        close("Unreadable line");
    }
    return false;
}

void LineConnection::closeForLongLine() {
    close(maxLine < Limits::maxLine ? "Send hello first" : "A line longer than 1 MB");
}

void LineConnection::send(const Message& message) {
    if (state_ == State::closed) return;
    std::string line = message.encoded();
    if (queued_ >= Limits::maxQueued || queuedBytes_ + line.size() > Limits::maxQueuedBytes) {
        // A peer that stops reading is cut off rather than buffered for.
        closeAtOnce();
        return;
    }
    ++queued_;
    queuedBytes_ += line.size();
    outstanding_.push_back(Outstanding{line.size(), line.size()});
    socket_->send(line);
}

void LineConnection::written(std::size_t count) {
    while (count > 0 && !outstanding_.empty()) {
        Outstanding& first = outstanding_.front();
        const std::size_t taken = std::min(count, first.unwritten);
        first.unwritten -= taken;
        count -= taken;
        if (first.unwritten == 0) {
            --queued_;
            queuedBytes_ -= first.length;
            outstanding_.pop_front();
        }
    }
}

void LineConnection::close(std::string_view sayingError) {
    if (state_ == State::closed) return;
    const std::string line = Message{Message::Error{std::string(sayingError)}}.encoded();
    state_ = State::closed;
    if (draining_.isFull()) {
        socket_->send(line);
        socket_->close();
    } else {
        // The error line is the last thing sent; the peer reads it, then the end of the
        // stream, while the socket drains.
        socket_->send(line);
        socket_->shutdownWrite();
        draining_.drain(std::move(socket_));
    }
    finish();
}

void LineConnection::close() {
    closeAtOnce();
}

void LineConnection::closeAtOnce() {
    if (state_ == State::closed) return;
    state_ = State::closed;
    socket_->close();
    finish();
}

// The one way a connection ends; the caller has set the state to closed and dealt with the
// socket.
void LineConnection::finish() {
    buffer_.clear();
    buffer_.shrink_to_fit();
    outstanding_.clear();
    readyTask_.cancel();
    onMessage = nullptr;
    onReady = nullptr;
    auto handler = std::exchange(onClose, nullptr);
    if (handler) handler();
}

}  // namespace conduo
