#pragma once

#include <QObject>
#include <QSize>
#include <memory>
#include <optional>

#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "Veldrin/UI/Models/Settings/SettingsModel.h"
#include "Veldrin/UI/Models/Settings/SettingsPage.h"
#include "Veldrin/UI/Settings/SettingsPaneRegistry.h"

class QWidget;

namespace veldrin {

class ControlEngine;
class SettingsRootView;
class SidebarModel;

// The app's one settings window: a sidebar of pages and the chosen page. It is made at start
// and lives until quit; the window itself is made at the first `show` and kept, closing only
// hides it. Its frame is saved under "VeldrinSettingsSidebar" whenever it moves or resizes
// and used again when it is made, if it can still be seen; it floats above other windows
// while it is the active window. Main thread only.
class SettingsWindowController : public QObject {
  public:
    static constexpr int kContentWidth = 860;
    static constexpr int kContentHeight = 620;
    static constexpr const char* kTitle = "Veldrin Settings";
    static constexpr const char* kFrameKey = "VeldrinSettingsSidebar";

    // `context` holds the app's objects with the main engine; its `show` is set here.
    SettingsWindowController(SettingsContext context, SettingsPaneRegistry panes);
    ~SettingsWindowController() override;
    SettingsWindowController(const SettingsWindowController&) = delete;
    SettingsWindowController& operator=(const SettingsWindowController&) = delete;

    // Opens or raises the window on `page` (none: the page it showed last, General at first):
    // grows it when its content needs more height, restores it when minimised, and makes it
    // the active window.
    void show(const std::optional<SettingsPage>& page = std::nullopt);

    // Null until the first `show`.
    QWidget* window() const { return window_.get(); }
    SettingsRootView* rootView() const { return root_; }
    SettingsModel& model() { return model_; }

    // A page's view: the registered one, else a stand-in naming the page. A controller's page
    // and its edit page get the first engine with that short name, and are empty when there
    // is none.
    QWidget* pane(const SettingsPage& page) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void makeWindow();
    void placeWindow();
    void growToFit();
    QSize leastSize() const;
    void keepFrameOnScreen();
    void saveFrame();
    void followActivation();
    ControlEngine* engine(const std::string& shortName) const;

    SettingsContext context_;
    SettingsPaneRegistry panes_;
    SettingsModel model_;
    std::unique_ptr<SidebarModel> sidebar_;
    std::unique_ptr<QWidget> window_;
    SettingsRootView* root_ = nullptr;
    Connection rowsChanged_;
    // Until the window is first shown and framed.
    bool checksFrame_ = false;
};

}  // namespace veldrin
