#include "Veldrin/UI/Models/Shell/LoginItem.h"

#include "VeldrinCore/Platform/LoginService.h"

namespace veldrin {

LoginItem::LoginItem(LoginService& service) : service_(service) {
    refresh();
}

void LoginItem::refresh() {
    const LoginService::Status status = service_.status();
    isEnabled_ =
        status == LoginService::Status::enabled || status == LoginService::Status::requiresApproval;
    needsApproval_ = status == LoginService::Status::requiresApproval;
}

void LoginItem::setEnabled(bool enabled) {
    error_ = enabled ? service_.registerApp() : service_.unregisterApp();
    refresh();
}

}  // namespace veldrin
