#pragma once

#include <optional>
#include <string>

#include "Veldrin/UI/Models/Displays/HUDPosition.h"
#include "Veldrin/UI/Models/Displays/KnobHUDMessage.h"
#include "VeldrinCore/Foundation/Signal.h"
#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class ControlEngine;
class KeyValueStore;
class Scheduler;

// The knob HUD of one engine: every activity report of the engine is shown as the
// "hud.style" preference says at that moment (read at each report): not at all, on a small
// floating panel that stays 1.5 s after the last report and then fades out over 0.2 s, or as
// the tray icon's tooltip for 1.5 s. Controls that are neither assigned nor locked show
// nothing. What is drawn is left to a `Presenter`.
class KnobHUD {
  public:
    static constexpr double kShownFor = 1.5;
    static constexpr double kFadeFor = 0.2;

    class Presenter {
      public:
        virtual ~Presenter() = default;
        // Shows (or refreshes) the panel at `position` on the pointer's screen, opaque.
        virtual void showPanel(const KnobHUDMessage& message, HUDPosition position) = 0;
        // Starts the panel's fade of `seconds`.
        virtual void fadePanel(double seconds) = 0;
        virtual void hidePanel() = 0;
        // The tray icon's tooltip; none gives the icon's own back.
        virtual void showTitle(const std::optional<std::string>& title) = 0;
    };

    KnobHUD(ControlEngine& engine, const KeyValueStore& defaults, Scheduler& scheduler,
            Presenter& presenter);
    KnobHUD(const KnobHUD&) = delete;
    KnobHUD& operator=(const KnobHUD&) = delete;

    bool isPanelShown() const { return panelShown_; }

  private:
    void show(const KnobActivity& activity);
    void showPanel(const KnobHUDMessage& message);
    void showTitle(const KnobHUDMessage& message);

    ControlEngine& engine_;
    const KeyValueStore& defaults_;
    Scheduler& scheduler_;
    Presenter& presenter_;
    bool panelShown_ = false;
    bool titleShown_ = false;
    Task panelTimer_;
    Task titleTimer_;
    Connection following_;
};

}  // namespace veldrin
