#pragma once

#include <string>

namespace veldrin {

// Why a connection, request, browse or child process failed, as a kind the caller can act on
// and a sentence the user can read.
struct TransportError {
    enum class Kind {
        invalidAddress,    // the host, port, path or URL can't be used
        hostNotFound,      // the name didn't resolve
        refused,           // nobody listens there, or the peer turned us away
        timedOut,          // no answer within the time allowed
        lost,              // an open connection broke
        untrustedPeer,     // the peer's certificate or identity was refused
        tooLarge,          // the peer sent more than the cap allows
        notAvailable,      // the service behind the transport isn't there (no daemon, no bus)
        permissionDenied,  // the system refused (a socket file, a program that can't run)
        failed,            // anything else; the message says what
    };

    Kind kind = Kind::failed;
    std::string message;

    bool operator==(const TransportError&) const = default;
};

}  // namespace veldrin
