#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class WebServer;

// The General page's "Web Pages" section: serving on and off, other devices on and off, the
// addresses of the OBS overlay and the companion screen on this computer, the companion
// screen's address for other devices with the pairing code, and the server's start failure.
// It keeps no state of its own: everything is read from the server when drawn.
class WebPagesModel {
  public:
    static constexpr const char* kHeader = "Web Pages";
    static constexpr const char* kFooter =
        "The OBS overlay shows what you turn and press, for a Browser Source in OBS "
        "(transparent). The companion screen shows a controller's bank live, names and values "
        "included, for an iPad or phone beside it (add it to the Home Screen). Other devices "
        "need the code, which is in their link.";
    static constexpr const char* kServe = "Serve web pages";
    static constexpr const char* kAllowNetwork = "Other devices on my network can open them";
    static constexpr const char* kOverlay = "OBS overlay";
    static constexpr const char* kCompanion = "Companion screen";
    static constexpr const char* kOtherDevice = "On another device";
    static constexpr const char* kCode = "Code";
    static constexpr const char* kCopy = "Copy";
    static constexpr const char* kOpen = "Open";
    static constexpr int kPort = 9033;

    struct Link {
        std::string title;
        std::string address;
        bool operator==(const Link&) const = default;
    };
    struct Shown {
        bool isEnabled = false;
        bool allowsNetwork = false;  // meaningful only while enabled
        std::vector<Link> links;     // empty while serving is off
        std::optional<std::string> code;
        std::optional<std::string> error;
        bool operator==(const Shown&) const = default;
    };

    explicit WebPagesModel(WebServer& web) : web_(web) {}

    Shown shown() const;
    // The server's published values; the handler redraws.
    [[nodiscard]] std::vector<Connection> observe(const std::function<void()>& handler) const;

    void setEnabled(bool enabled);
    void setAllowsNetwork(bool allows);

    // "http://localhost:9033/<page>".
    static std::string localAddress(const std::string& page);

  private:
    WebServer& web_;
};

}  // namespace veldrin
