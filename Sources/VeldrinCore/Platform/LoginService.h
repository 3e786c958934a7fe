#pragma once

#include <optional>
#include <string>

namespace veldrin {

// The system's service that starts the app when the user logs in.
class LoginService {
  public:
    // The registration as the system reports it; the raw values are the system's own.
    enum class Status { notRegistered = 0, enabled = 1, requiresApproval = 2, notFound = 3 };

    virtual ~LoginService() = default;

    virtual Status status() const = 0;
    // Each gives the failure's description, or none on success.
    virtual std::optional<std::string> registerApp() = 0;
    virtual std::optional<std::string> unregisterApp() = 0;
};

}  // namespace veldrin
