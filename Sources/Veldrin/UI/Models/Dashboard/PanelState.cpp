#include "Veldrin/UI/Models/Dashboard/PanelState.h"

#include <utility>

#include "VeldrinCore/Platform/KeyValueStore.h"

namespace veldrin {

PanelState::PanelState(KeyValueStore& defaults, const std::optional<std::string>& deviceWindowName,
                       std::function<std::size_t()> uaChannelCount)
    : defaults_(defaults),
      uaChannelCount_(std::move(uaChannelCount)),
      isDeviceWindow_(deviceWindowName.has_value()) {
    autoMapClearsRest_ = defaults_.boolValue(kAutoMapClearsRestKey).value_or(false);
    if (deviceWindowName) {
        inspectorKey_ = "window." + *deviceWindowName + ".showInspector";
        isPinned_ = true;
        onTopKey_ = "window." + *deviceWindowName + ".keepsOnTop";
        // A stored value that is not a flag counts as keeping on top.
        const auto stored = defaults_.value(*onTopKey_);
        const bool* flag = stored ? std::get_if<bool>(&*stored) : nullptr;
        keepsOnTop_ = flag ? *flag : true;
    } else {
        inspectorKey_ = "dashboard.showInspector";
        isPinned_ = defaults_.boolValue(kPinnedKey).value_or(false);
        keepsOnTop_ = true;
    }
    showInspector = defaults_.boolValue(inspectorKey_).value_or(false);
}

void PanelState::setPinned(bool pinned) {
    if (!isDeviceWindow_) defaults_.setBool(kPinnedKey, pinned);
    isPinned_ = pinned;
}

void PanelState::setInspector(bool show) {
    if (show == showInspector.get()) return;
    showInspector = show;
    defaults_.setBool(inspectorKey_, show);
}

void PanelState::setKeepsOnTop(bool keepsOnTop) {
    if (onTopKey_) defaults_.setBool(*onTopKey_, keepsOnTop);
    keepsOnTop_ = keepsOnTop;
}

void PanelState::setAutoMap(std::optional<AutoMapKind> kind) {
    if (kind) defaults_.setString(kAutoMapLastKey, std::string(rawValue(*kind)));
    autoMap_.exchange(kind);
}

void PanelState::setAutoMapClearsRest(bool clearsRest) {
    defaults_.setBool(kAutoMapClearsRestKey, clearsRest);
    autoMapClearsRest_ = clearsRest;
}

void PanelState::openAutoMap(bool huePaired) {
    autoMapBank = std::nullopt;
    std::optional<AutoMapKind> kind;
    if (auto last = defaults_.stringValue(kAutoMapLastKey)) kind = fromRawValue<AutoMapKind>(*last);
    if (!kind) {
        const std::size_t uaChannels = uaChannelCount_ ? uaChannelCount_() : 0;
        kind = uaChannels == 0 && huePaired ? AutoMapKind::hue : AutoMapKind::uaConsole;
    }
    setAutoMap(kind);
}

void PanelState::setShowsUAMapper(bool shows) {
    if (shows) autoMapBank = std::nullopt;
    setShowsMapper(AutoMapKind::uaConsole, shows);
}

void PanelState::setShowsHueMapper(bool shows) {
    setShowsMapper(AutoMapKind::hue, shows);
}

void PanelState::setShowsOBSMapper(bool shows) {
    setShowsMapper(AutoMapKind::obs, shows);
}

// Closing a sheet that is not the open one re-announces the open one unchanged.
void PanelState::setShowsMapper(AutoMapKind kind, bool shows) {
    if (shows) {
        setAutoMap(kind);
    } else if (autoMap_.get() == kind) {
        setAutoMap(std::nullopt);
    } else {
        setAutoMap(autoMap_.get());
    }
}

}  // namespace veldrin
