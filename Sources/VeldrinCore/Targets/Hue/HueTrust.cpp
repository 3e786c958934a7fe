#include "VeldrinCore/Targets/Hue/HueTrust.h"

#include "VeldrinCore/Targets/Hue/HueLog.h"

namespace veldrin {
namespace {

std::string lowerCased(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

void HueTrust::FingerprintObserver::record(std::string fingerprint) {
    std::lock_guard guard(lock_);
    value_ = std::move(fingerprint);
}

std::optional<std::string> HueTrust::FingerprintObserver::value() const {
    std::lock_guard guard(lock_);
    return value_;
}

bool HueTrust::evaluate(const PeerCertificate& certificate, const Inputs& inputs,
                        FingerprintObserver* observer) {
    const std::string fingerprint = lowerCased(certificate.sha256Fingerprint);
    bool accepted = false;
    if (!inputs.pinnedFingerprint.empty()) {
        accepted = fingerprint == lowerCased(inputs.pinnedFingerprint);
    } else if (!inputs.expectedBridgeID.empty()) {
        accepted = certificate.commonName &&
                   lowerCased(*certificate.commonName) == lowerCased(inputs.expectedBridgeID);
    } else {
        accepted = inputs.isFirstContact;
    }
    if (accepted && observer) observer->record(fingerprint);
    return accepted;
}

TrustEvaluator HueTrust::evaluator(std::string host, Inputs inputs,
                                   std::shared_ptr<FingerprintObserver> observer) {
    return [host = std::move(host), inputs = std::move(inputs),
            observer = std::move(observer)](const PeerCertificate& certificate) {
        hueLog().debug("TLS challenge from {}: pinned={} cn={}", publicText(host),
                       !inputs.pinnedFingerprint.empty(), !inputs.expectedBridgeID.empty());
        return evaluate(certificate, inputs, observer.get());
    };
}

}  // namespace veldrin
