#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Common/PendingRefresh.h"
#include "Veldrin/UI/Models/Dashboard/DashboardModel.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "VeldrinCore/Foundation/Signal.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace veldrin {

class ControlEngine;
class DeviceManager;
class FaceZoom;
class GridHover;
class KeyValueStore;
class KnobClipboard;
class KnobGridModel;
class KnobGridWidget;
class KnobSelection;
class LabelSources;
class NewControllerBanner;
class NewControllerOffer;
class PanelState;
class UAMapBanner;
class UAMixerCatalog;

// The content of a dashboard window (the menu-bar panel or a controller's own window): the
// header with the title or device menu, the connection line, the icon buttons and the scenes
// and More menus; the UA Console and new-controller banners; the bank bar with the bank's name
// and the Auto Map popover below it; and the knob grid of the shown bank. It keeps no state of its
// own: everything is read again from the engine and the window's objects whenever they change.
// While its window is active it answers Ctrl+, (settings), Ctrl+Q (quit) and, on a drawn face,
// Ctrl++ / Ctrl+= / Ctrl+- / Ctrl+0 (zoom). Its ideal size is reported to
// `PanelState::contentSize`, which the window fits to.
class DashboardView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kPadding = 14;
    static constexpr int kSpacing = 12;
    static constexpr double kCornerRadius = 12;
    static constexpr double kOutlineOpacity = 0.12;
    static constexpr int kHeaderSpacing = 10;
    static constexpr int kIconButtonSize = 22;

    // What the view needs of the app and its window. The objects must outlive the view.
    struct Setup {
        ControlEngine& engine;
        PanelState& panel;  // also tells the menu-bar panel from a controller window
        KnobSelection& selection;
        KeyValueStore& defaults;
        FaceZoom& faceZoom;
        KnobClipboard& clipboard;
        const LabelSources& labels;
        // The window's hover and click state; the view makes its own when none is given.
        std::shared_ptr<GridHover> hover = {};
        // How many controllers are offered (title and connection text) and when that changes;
        // none counts one controller.
        DeviceManager* devices = nullptr;
        // Offers newly plugged devices in a banner; none: no banner.
        NewControllerOffer* newControllers = nullptr;
        // UA Console's channels, offered in a banner while no controller uses them; none: no
        // banner.
        const UAMixerCatalog* uaCatalog = nullptr;
        // What Live has selected ("<track> · <device>"), none while Live is not connected; the
        // Auto Map popover's Live page. None: Live counts as not connected.
        std::function<std::optional<std::string>()> liveDevice = {};
        // The settings window on a page (Auto Map's "Open Settings…"); none: nothing happens.
        std::function<void(const SettingsPage&)> showSettingsPage = {};
        // Ctrl+, and the banner's "Add It…"; none: nothing happens.
        std::function<void()> showSettings = {};
        std::function<void()> openAddController = {};
        // Ctrl+Q; none: the application quits.
        std::function<void()> quit = {};
        // Handed to the knob cards.
        std::function<void()> reloadShortcuts = {};
        std::function<void(int)> flagAttention = {};
        // Fill the header's menus each time one opens (the menu is cleared before); none
        // leaves a menu with one disabled "Nothing here yet" entry.
        std::function<void(QMenu&)> populateDeviceMenu = {};
        std::function<void(QMenu&)> populateScenesMenu = {};
        std::function<void(QMenu&)> populateMoreMenu = {};
        // The scenes button's tooltip; none: "Scenes: save and recall knob settings".
        std::function<std::string()> scenesTooltip = {};
    };

    explicit DashboardView(Setup setup, QWidget* parent = nullptr);
    ~DashboardView() override;

    // Shows another controller (the menu-bar panel follows the current one): the header, the
    // bank bar, the grid and the zoom keys are made again for it, and the hardware is followed
    // from there on.
    void setEngine(ControlEngine& engine);
    ControlEngine& engine() const { return *engine_; }
    DashboardModel& model() { return *model_; }
    // Reads everything again now (the view also does so on its own, batched, after changes).
    void refresh();

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class HeaderButton;
    class BankPill;

    void buildHeader(QVBoxLayout* column);
    void buildBankBar(QVBoxLayout* column);
    void buildShortcuts();
    HeaderButton* makeMenuButton(const char* name, const std::string& symbol,
                                 const std::function<void(QMenu&)>& populate);
    void observe();
    void observeEngine();
    void makeModel();
    // The refresh asked for since the last one. One for the engine's per-control state alone
    // (values, texts, meters, the LED test) looks only at the header: the grid follows that
    // state by itself.
    void runPendingRefresh(bool full);
    void refreshHeader();
    void refreshBankBar();
    void refreshGrid();
    void refreshAutoMap();
    void reportSize();
    // Forgets what the header and the bank bar show, so the next refresh sets everything again
    // (the look changed, or another controller is shown).
    void forgetShown();

    // What the header shows: set again only when it changes.
    struct ShownHeader {
        DashboardModel::Header header;
        DashboardModel::ConnectionLine line;
        std::string scenesTooltip;
        bool operator==(const ShownHeader&) const = default;
    };

    Setup s_;
    ControlEngine* engine_;
    std::unique_ptr<DashboardModel> model_;
    std::shared_ptr<GridHover> hover_;
    PendingRefresh pendingRefresh_{this, [this](bool full) { runPendingRefresh(full); }};

    QWidget* background_ = nullptr;
    QWidget* outline_ = nullptr;
    QWidget* titleColumn_ = nullptr;
    QLabel* title_ = nullptr;
    HeaderButton* deviceMenu_ = nullptr;
    QWidget* connectionDot_ = nullptr;
    QLabel* connectionText_ = nullptr;
    QWidget* connectionRow_ = nullptr;
    QLabel* midiError_ = nullptr;
    QPushButton* stopLEDTest_ = nullptr;
    std::vector<HeaderButton*> iconButtons_;  // inspector, meter view, Shift, pin
    HeaderButton* scenesMenu_ = nullptr;
    HeaderButton* moreMenu_ = nullptr;
    NewControllerBanner* banner_ = nullptr;
    UAMapBanner* uaBanner_ = nullptr;
    QWidget* bankBar_ = nullptr;
    QLineEdit* bankName_ = nullptr;
    QHBoxLayout* pillRow_ = nullptr;
    std::vector<BankPill*> pills_;
    QVBoxLayout* gridHolder_ = nullptr;
    std::unique_ptr<KnobGridModel> gridModel_;
    KnobGridWidget* grid_ = nullptr;
    QPointer<QFrame> autoMapPopover_;

    std::vector<QObject*> zoomShortcuts_;
    std::vector<Connection> subscriptions_;
    std::vector<Connection> engineSubscriptions_;
    std::optional<ShownHeader> shownHeader_;
    std::optional<DashboardModel::BankBar> shownBankBar_;
};

}  // namespace veldrin
