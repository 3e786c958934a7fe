#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "VeldrinCore/Platform/HttpClient.h"

namespace veldrin {

// Decides whether a certificate belongs to a Hue bridge. Bridges sign their own certificates
// (the subject's common name is the bridge id), so no authority can vouch for them.
class HueTrust {
  public:
    // Holds the fingerprint of the last certificate accepted under one rule, so the caller
    // can pin it. Guarded, since the transport may judge a certificate off the main loop.
    class FingerprintObserver {
      public:
        void record(std::string fingerprint);
        std::optional<std::string> value() const;

      private:
        mutable std::mutex lock_;
        std::optional<std::string> value_;
    };

    // What is known of the bridge: its pinned fingerprint and its id (lower case; empty texts
    // mean unknown), and whether this connection is the first contact with a bridge the user
    // picked, the only case in which a bridge known by neither may be trusted on first use.
    struct Inputs {
        std::string pinnedFingerprint;
        std::string expectedBridgeID;
        bool isFirstContact = false;
    };

    // In this order: a pin must match exactly (the id is then not looked at); else a known
    // id must equal the certificate's common name, case ignored; else only a first contact
    // accepts any certificate. An accepted certificate's fingerprint goes to `observer`.
    static bool evaluate(const PeerCertificate& certificate, const Inputs& inputs,
                         FingerprintObserver* observer);

    // A trust rule for requests to `host` under `inputs`, recording into `observer` (if any).
    static TrustEvaluator evaluator(std::string host, Inputs inputs,
                                    std::shared_ptr<FingerprintObserver> observer = nullptr);
};

}  // namespace veldrin
