#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Web/WebRequest.h"

namespace veldrin {

class Clock;

// Who may use the web server. A request must name this server in `Host` (and in `Origin` when
// it sends one), so that another site's page, or a name rebound to this computer, cannot reach
// it. Peers on loopback need nothing more; others only while network access is on, and only
// with the pairing code in the page address. Five wrong codes from one address within a
// minute lock that address out for a minute.
class WebAccess {
  public:
    static constexpr int kWrongCodesAllowed = 5;
    static constexpr double kWrongCodeWindow = 60.0;
    static constexpr double kLockOut = 60.0;
    // Addresses remembered at most; the oldest is forgotten first.
    static constexpr std::size_t kRememberedAddresses = 1024;

    enum class Verdict { allowed, badHost, badOrigin, networkOff, needsCode, lockedOut };

    struct Settings {
        int port = 9033;
        bool allowsNetwork = false;
        std::string code{};
        // This computer's names other devices may use (e.g. "studio", "studio.local").
        std::vector<std::string> hostNames{};
    };

    explicit WebAccess(const Clock& clock) : clock_(clock) {}

    // Checks one request; a wrong code counts against its address. Without `needsCode` (the
    // pages' style sheets and scripts, which hold nothing private) a device elsewhere needs
    // only network access.
    Verdict check(const WebRequest& request, const Settings& settings, bool needsCode = true);
    // The HTTP status of a refusal: 429 while locked out, else 403.
    static int status(Verdict verdict);
    static std::string_view reason(Verdict verdict);

    static bool isLoopback(std::string_view address);
    static bool hostAllowed(std::string_view host, const Settings& settings);
    static bool originAllowed(std::string_view origin, std::string_view host);
    // Compares two secrets in time that depends only on the expected one's length.
    static bool sameSecret(std::string_view given, std::string_view expected);

    // Forgets every wrong code and lock-out (a new code, or serving restarted).
    void reset() { peers_.clear(); }
    std::size_t rememberedAddresses() const { return peers_.size(); }

  private:
    struct Peer {
        std::vector<double> wrongCodes;
        double lockedUntil = 0;
        double lastSeen = 0;
    };

    Verdict checkCode(const WebRequest& request, const Settings& settings);
    Peer& peer(const std::string& address, double now);

    const Clock& clock_;
    std::map<std::string, Peer> peers_;
};

}  // namespace veldrin
