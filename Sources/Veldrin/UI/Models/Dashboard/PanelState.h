#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Dashboard/AutoMapKind.h"
#include "Veldrin/UI/Models/Dashboard/AutoMapperModels.h"
#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class KeyValueStore;

// What one dashboard window (the menu-bar panel or a controller's own window) shares with
// the views inside it: pinning, the inspector, keeping on top, the content's size and the
// open Auto Map sheet. Part of it is remembered under keys named after the window.
class PanelState {
  public:
    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    // `deviceWindowName` is the controller window's name, or none for the menu-bar panel.
    // `uaChannelCount` tells how many UA Console channels are catalogued (none: 0).
    PanelState(KeyValueStore& defaults, const std::optional<std::string>& deviceWindowName,
               std::function<std::size_t()> uaChannelCount = {});

    // The panel stays open when the user clicks elsewhere. The menu-bar panel remembers it
    // under "dashboard.pinned"; a controller window is always pinned and stores nothing.
    const Published<bool>& isPinned() const { return isPinned_; }
    void setPinned(bool pinned);

    // The inspector is wanted. Assigning it changes it for this run only; `setInspector`
    // also remembers it, and does nothing when it already holds the value.
    Published<bool> showInspector;
    void setInspector(bool show);

    Published<Size> contentSize;
    Published<bool> isInspectorOnScreen{false};

    bool isDeviceWindow() const { return isDeviceWindow_; }

    // The window floats above others; a controller window remembers it under `onTopKey`.
    const Published<bool>& keepsOnTop() const { return keepsOnTop_; }
    void setKeepsOnTop(bool keepsOnTop);
    const std::optional<std::string>& onTopKey() const { return onTopKey_; }
    const std::string& inspectorKey() const { return inspectorKey_; }

    // The open Auto Map sheet. Setting a kind remembers it under "autoMap.last" (shared by
    // every window) and announces it even when it was already open.
    const Published<std::optional<AutoMapKind>>& autoMap() const { return autoMap_; }
    void setAutoMap(std::optional<AutoMapKind> kind);
    // The bank the sheet is asked to fill; none when no bank was given.
    Published<std::optional<std::int64_t>> autoMapBank;
    // Auto Map also clears the bank's other controls; remembered under "autoMap.clearsRest".
    const Published<bool>& autoMapClearsRest() const { return autoMapClearsRest_; }
    void setAutoMapClearsRest(bool clearsRest);

    // Opens the sheet most likely wanted: the last one used, else Hue when no UA Console
    // channels are known and a bridge is paired, else the UA Console mapper.
    void openAutoMap(bool huePaired);

    // Whether each mapper sheet is open; setting true opens it (the UA Console one for no
    // particular bank), setting false closes it only when it is the one open.
    bool showsUAMapper() const { return autoMap_.get() == AutoMapKind::uaConsole; }
    bool showsHueMapper() const { return autoMap_.get() == AutoMapKind::hue; }
    bool showsOBSMapper() const { return autoMap_.get() == AutoMapKind::obs; }
    void setShowsUAMapper(bool shows);
    void setShowsHueMapper(bool shows);
    void setShowsOBSMapper(bool shows);

    UAMapperModel uaMapper;
    HueMapperModel hueMapper;
    OBSMapperModel obsMapper;

    // Set by the window: closes it.
    std::function<void()> closeWindow;

    static constexpr const char* kPinnedKey = "dashboard.pinned";
    static constexpr const char* kAutoMapLastKey = "autoMap.last";
    static constexpr const char* kAutoMapClearsRestKey = "autoMap.clearsRest";

  private:
    void setShowsMapper(AutoMapKind kind, bool shows);

    KeyValueStore& defaults_;
    std::function<std::size_t()> uaChannelCount_;
    bool isDeviceWindow_;
    std::string inspectorKey_;
    std::optional<std::string> onTopKey_;
    Published<bool> isPinned_;
    Published<bool> keepsOnTop_;
    Published<std::optional<AutoMapKind>> autoMap_;
    Published<bool> autoMapClearsRest_;
};

}  // namespace veldrin
