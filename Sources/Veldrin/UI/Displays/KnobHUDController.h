#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Veldrin/UI/Models/Displays/KnobHUD.h"

namespace veldrin {

class KnobHUDPanel;
class Workspace;

// The knob HUD of one engine on screen: the floating panel, or the tray icon's tooltip through
// `showTitle` (the panel window's title where there is no tray). It follows the engine's
// activity for as long as it is kept.
class KnobHUDController : private KnobHUD::Presenter {
  public:
    using TitleSink = std::function<void(const std::optional<std::string>&)>;

    KnobHUDController(ControlEngine& engine, const KeyValueStore& defaults, Scheduler& scheduler,
                      TitleSink showTitle);
    ~KnobHUDController() override;
    KnobHUDController(const KnobHUDController&) = delete;
    KnobHUDController& operator=(const KnobHUDController&) = delete;

    // The panel; made on first use.
    KnobHUDPanel* panel() const { return panel_.get(); }

  private:
    void showPanel(const KnobHUDMessage& message, HUDPosition position) override;
    void fadePanel(double seconds) override;
    void hidePanel() override;
    void showTitle(const std::optional<std::string>& title) override;

    TitleSink showTitle_;
    const Workspace* workspace_;
    std::unique_ptr<KnobHUDPanel> panel_;
    KnobHUD hud_;
};

}  // namespace veldrin
