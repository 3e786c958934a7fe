#include "Support/FakeHttpClient.h"

namespace veldrin::test {
namespace {

// Cancels one exchange when the caller drops its task.
class ExchangeCancel : public Cancellable {
  public:
    explicit ExchangeCancel(std::weak_ptr<FakeHttpClient::Exchange> exchange)
        : exchange_(std::move(exchange)) {}
    void cancel() override {
        auto exchange = exchange_.lock();
        if (!exchange) return;
        if (!exchange->finished) exchange->cancelled = true;
        exchange->finished = true;
        exchange->timeout.cancel();
    }
    bool isActive() const override {
        auto exchange = exchange_.lock();
        return exchange && !exchange->finished;
    }

  private:
    std::weak_ptr<FakeHttpClient::Exchange> exchange_;
};

}  // namespace

Task FakeHttpClient::send(HttpRequest request, std::function<void(const HttpResult&)> completion) {
    auto exchange = std::make_shared<Exchange>();
    exchange->request = std::move(request);
    exchange->completion = std::move(completion);
    exchanges_.push_back(std::move(exchange));
    return track(exchanges_.back());
}

Task FakeHttpClient::openEventStream(HttpRequest request, EventStreamHandlers handlers) {
    auto exchange = std::make_shared<Exchange>();
    exchange->request = std::move(request);
    exchange->isEventStream = true;
    exchange->lines = std::make_unique<LineSplitter>(handlers.maxLineBytes);
    exchange->stream = std::move(handlers);
    exchanges_.push_back(std::move(exchange));
    return track(exchanges_.back());
}

Task FakeHttpClient::track(const std::shared_ptr<Exchange>& exchange) {
    Exchange* raw = exchange.get();
    exchange->timeout = scheduler_.after(exchange->request.timeoutSeconds, [this, raw] {
        finish(*raw, TransportError{TransportError::Kind::timedOut, "The request timed out."});
    });
    return Task(std::make_shared<ExchangeCancel>(exchange));
}

bool FakeHttpClient::presentCertificate(std::size_t index, const PeerCertificate& certificate) {
    Exchange& current = exchange(index);
    if (current.finished) return false;
    if (current.request.trust && !current.request.trust(certificate)) {
        finish(current, TransportError{TransportError::Kind::untrustedPeer,
                                       "The server's certificate was refused."});
        return false;
    }
    current.certificate = certificate;
    current.delivered = true;
    return true;
}

void FakeHttpClient::respond(std::size_t index, int status, std::string body, HttpHeaders headers) {
    Exchange& current = exchange(index);
    if (current.finished || current.isEventStream) return;
    current.delivered = true;
    current.finished = true;
    current.timeout.cancel();
    if (body.size() > kMaxBodyBytes) {
        current.completion(
            TransportError{TransportError::Kind::tooLarge, "The response was too large."});
        return;
    }
    current.completion(
        HttpResponse{status, std::move(headers), std::move(body), current.certificate});
}

void FakeHttpClient::fail(std::size_t index, TransportError::Kind kind,
                          const std::string& message) {
    finish(exchange(index), TransportError{kind, message});
}

void FakeHttpClient::startStream(std::size_t index, int status, HttpHeaders headers) {
    Exchange& current = exchange(index);
    if (current.finished || !current.isEventStream) return;
    current.delivered = true;
    if (current.stream.onResponse) {
        current.stream.onResponse(
            HttpResponse{status, std::move(headers), {}, current.certificate});
    }
}

void FakeHttpClient::streamBytes(std::size_t index, std::string_view bytes) {
    Exchange& current = exchange(index);
    if (current.finished || !current.isEventStream) return;
    // A stream's time-out counts silence, so every piece restarts it.
    Exchange* raw = &current;
    current.timeout = scheduler_.after(current.request.timeoutSeconds, [this, raw] {
        finish(*raw,
               TransportError{TransportError::Kind::timedOut, "The event stream went silent."});
    });
    current.lines->feed(bytes, [&current](std::string_view line) {
        if (!current.finished && current.stream.onLine) current.stream.onLine(line);
    });
}

void FakeHttpClient::endStream(std::size_t index, std::optional<TransportError> error) {
    finish(exchange(index), error);
}

void FakeHttpClient::finish(Exchange& current, const std::optional<TransportError>& error) {
    if (current.finished) return;
    current.finished = true;
    current.timeout.cancel();
    if (current.isEventStream) {
        if (current.stream.onEnd) current.stream.onEnd(error);
    } else if (current.completion) {
        current.completion(error ? HttpResult(*error)
                                 : HttpResult(TransportError{TransportError::Kind::lost,
                                                             "The connection closed early."}));
    }
}

std::size_t FakeHttpClient::pendingCount() const {
    std::size_t pending = 0;
    for (const auto& exchange : exchanges_) pending += exchange->finished ? 0 : 1;
    return pending;
}

}  // namespace veldrin::test
