#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Dashboard/PanelGeometry.h"
#include "VeldrinCore/Foundation/Signal.h"

class QPropertyAnimation;
class QParallelAnimationGroup;
class QWidget;

namespace veldrin {

class DashboardPanel;
class FaceZoom;
class KeyValueStore;
class KnobSelection;
class PanelState;

// One dashboard window: the main panel with the dashboard content and the inspector panel
// beside it. The menu-bar panel drops from the tray icon and closes itself when unpinned; a
// controller's own window is decorated, remembered where it was put, and its resizing zooms
// the drawn face. Placement and sizes are worked out by `PanelGeometry` in desktop coordinates
// with y up from the primary screen's bottom, converted here. The window is never closed,
// only hidden.
class DashboardWindow : public QObject {
  public:
    enum class Role { menuBar, device };

    struct Setup {
        Role role = Role::menuBar;
        // The controller's short name (a controller window) and whether it has a drawn face.
        std::string shortName;
        bool hasFace = false;
        KeyValueStore* defaults = nullptr;
        PanelState* panelState = nullptr;
        KnobSelection* selection = nullptr;
        FaceZoom* faceZoom = nullptr;
        // The contents, owned by the panels from here on.
        QWidget* dashboard = nullptr;
        QWidget* inspector = nullptr;
        // A menu bar above the dashboard (the panel without a tray), owned by the panel from
        // here on; the window makes room for it over the size the dashboard asks for.
        QWidget* menuBar = nullptr;
        // The tray icon's frame and screen, in Qt's coordinates; none without a tray.
        std::function<std::optional<QRect>()> trayIcon;
        // Whether the engine shown is on its Shift layer.
        std::function<bool()> isShifted;
        // Stops any key recording (hiding, focus leaving).
        std::function<void()> stopKeyRecording;
        // The desktop asks for no animated movement.
        std::function<bool()> reduceMotion;
    };

    explicit DashboardWindow(Setup setup);
    ~DashboardWindow() override;

    void show();
    void hide();
    bool isShown() const;
    bool isFrontmost() const;
    void edit(std::int64_t slot);

    Role role() const { return setup_.role; }
    DashboardPanel* panel() const { return panel_; }
    DashboardPanel* inspectorPanel() const { return inspectorPanel_; }
    std::chrono::steady_clock::time_point lastAutoClose() const { return lastAutoClose_; }
    bool isClosing() const { return lifecycle_.isClosing(); }
    // A show, hide or inspector animation is running.
    bool isAnimating() const;

    // Called with true when shown, with false when it has finished hiding.
    std::function<void(bool)> onVisibilityChange;

    // The panel's frame and the inspector's, in desktop coordinates (y up).
    PanelGeometry::Rect panelFrame() const;
    std::optional<double> anchorTop() const { return anchorTop_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Screens in desktop coordinates.
    double primaryHeight() const;
    PanelGeometry::Rect toDesktop(const QRect& rect) const;
    QRect toQt(const PanelGeometry::Rect& rect) const;
    PanelGeometry::Rect visibleFrameOf(const QWidget* window) const;
    std::vector<PanelGeometry::Rect> screenFrames() const;
    // Every screen's visible frame: without the desktop's own panels and docks.
    std::vector<PanelGeometry::Rect> visibleFrames() const;
    void setPanelFrame(const PanelGeometry::Rect& frame);
    // The panel's frame once its running animation ends: what the inspector lines up with.
    PanelGeometry::Rect settledPanelFrame() const;
    // A kept frame moved wholly onto the screen it is mostly on.
    void keepPanelOnScreen();

    // The panel's size for a dashboard of `content`: with the menu bar's height on top.
    PanelGeometry::Size frameSize(PanelGeometry::Size content) const;

    void positionUnderTray();
    void placeDeviceWindow();
    void applyLevel(bool pinned, bool keepsOnTop);
    void fit(double width, double height);

    void animatePanelIn();
    void animatePanelOut();
    void showInspectorPanel(bool animated);
    void hideInspectorPanel(bool animated);
    void placeInspector();
    void makeRoomForInspector();

    void updateOutsideClickWatch();
    void focusLeftPanel();
    void autoClose();

    void panelResized();
    void panelMoved();
    void liveResizeEnded();

    Setup setup_;
    DashboardPanel* panel_;
    DashboardPanel* inspectorPanel_;
    std::optional<double> anchorTop_;
    std::chrono::steady_clock::time_point lastAutoClose_{};
    PanelGeometry::PanelLifecycle lifecycle_;
    std::uint64_t inspectorGeneration_ = 0;
    std::optional<PanelGeometry::ResizeStart> resizeStart_;
    QTimer liveResizeEnd_;
    QSize lastSetSize_;
    bool watchesOutsideClicks_ = false;
    QPointer<QParallelAnimationGroup> panelAnimation_;
    QPointer<QParallelAnimationGroup> inspectorAnimation_;
    std::vector<Connection> subscriptions_;
    std::vector<QMetaObject::Connection> qtConnections_;
};

}  // namespace veldrin
