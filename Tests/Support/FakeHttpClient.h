#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Support/ManualScheduler.h"
#include "VeldrinCore/Foundation/LineSplitter.h"
#include "VeldrinCore/Platform/HttpClient.h"

namespace veldrin::test {

// An HTTP client whose server is the test. Every request waits in `requests` until the test
// answers it; a certificate presented to a request with a trust rule is judged as the real
// client would, and a refused one ends the request without its body counting as sent.
// Time-outs run in the scheduler's virtual time.
class FakeHttpClient : public HttpClient {
  public:
    struct Exchange {
        HttpRequest request;
        bool isEventStream = false;
        // The request (head and body) reached the server: set by `respond`, `startStream`
        // and an accepted `presentCertificate`.
        bool delivered = false;
        bool cancelled = false;
        bool finished = false;
        std::optional<PeerCertificate> certificate;
        std::function<void(const HttpResult&)> completion;
        EventStreamHandlers stream;
        std::unique_ptr<LineSplitter> lines;
        Task timeout;
    };

    explicit FakeHttpClient(ManualScheduler& scheduler) : scheduler_(scheduler) {}

    Task send(HttpRequest request, std::function<void(const HttpResult&)> completion) override;
    Task openEventStream(HttpRequest request, EventStreamHandlers handlers) override;

    // The server shows `certificate`; returns whether the request's trust rule accepted it
    // (no rule: accepted). A refusal ends the request with untrustedPeer.
    bool presentCertificate(std::size_t index, const PeerCertificate& certificate);
    // Answers a plain request (its body now counts as delivered).
    void respond(std::size_t index, int status, std::string body = {}, HttpHeaders headers = {});
    void fail(std::size_t index, TransportError::Kind kind, const std::string& message);

    // Event streams: the response head, then body bytes in pieces exactly as given, then the end.
    void startStream(std::size_t index, int status, HttpHeaders headers = {});
    void streamBytes(std::size_t index, std::string_view bytes);
    void endStream(std::size_t index, std::optional<TransportError> error = std::nullopt);

    Exchange& exchange(std::size_t index) { return *exchanges_.at(index); }
    std::size_t count() const { return exchanges_.size(); }
    // Requests neither answered nor cancelled.
    std::size_t pendingCount() const;

  private:
    void finish(Exchange& exchange, const std::optional<TransportError>& error);
    Task track(const std::shared_ptr<Exchange>& exchange);

    ManualScheduler& scheduler_;
    std::deque<std::shared_ptr<Exchange>> exchanges_;
};

}  // namespace veldrin::test
