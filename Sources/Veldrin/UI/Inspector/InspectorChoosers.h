#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/CapturedField.h"
#include "VeldrinCore/Model/KeyAction.h"
#include "VeldrinCore/Targets/UA/UAChannel.h"

class QLabel;

namespace veldrin {

class ControlEngine;

// A value of the edited control that a chooser reads and writes: read again at every
// redraw, written as one edit of the mapping as it is then. `capture` gives the same field on
// the engine and layer edited now, for a chooser that keeps it while its menu or dialog is open
// so that a later choice goes to the control it was opened for.
template <typename T>
struct FieldBinding {
    std::function<T()> get;
    std::function<void(const T&)> set;
    std::function<std::optional<CapturedField<T>>()> capture;
};

// A chooser embedded in an inspector row; shows its binding's value again on `refresh()`.
class BoundField : public QWidget {
  public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

// How the rows make the choosers they embed (shortcuts, keys, apps, Hue lights, UA Console
// channels, controls and learning). A chooser left unset is drawn by a stand-in that shows the
// stored value and edits nothing.
struct InspectorChoosers {
    std::function<BoundField*(FieldBinding<std::string> name, const std::string& placeholder,
                              bool allowsNone)>
        shortcut;
    // `fieldID` names the key recorder's field (it follows the edited layer).
    std::function<BoundField*(std::function<std::string()> fieldID,
                              FieldBinding<std::optional<KeyAction>> keys)>
        keys;
    std::function<BoundField*(FieldBinding<std::string> bundleIdentifier)> app;
    // Runs the app panel; calls back only with a chosen app's identifier.
    std::function<void(std::function<void(const std::string&)> chosen)> chooseApp;
    std::function<BoundField*(FieldBinding<std::string> resource)> hueResource;
    // The channel chooser writes the channel and its default controls of layer `id()`.
    std::function<BoundField*(ControlEngine& engine, std::function<std::int64_t()> id)> uaChannel;
    std::function<BoundField*(const std::string& title, FieldBinding<std::string> control,
                              std::function<std::vector<UAControl>()> options,
                              std::function<const UAChannel*()> channel)>
        uaControl;
    std::function<BoundField*(ControlEngine& engine, std::function<std::int64_t()> id)> uaLearn;
};

// The choosers as the rows ask for them: the real one when set, else its stand-in.
class ChooserFactory {
  public:
    explicit ChooserFactory(InspectorChoosers choosers) : c_(std::move(choosers)) {}

    BoundField* shortcut(FieldBinding<std::string> name, const std::string& placeholder,
                         bool allowsNone) const;
    BoundField* keys(std::function<std::string()> fieldID,
                     FieldBinding<std::optional<KeyAction>> keys) const;
    BoundField* app(FieldBinding<std::string> bundleIdentifier) const;
    // Runs the app panel when one is set; without one nothing is chosen.
    void chooseApp(std::function<void(const std::string&)> chosen) const;
    BoundField* hueResource(FieldBinding<std::string> resource) const;
    BoundField* uaChannel(ControlEngine& engine, std::function<std::int64_t()> id,
                          std::function<std::string()> channelName) const;
    BoundField* uaControl(const std::string& title, FieldBinding<std::string> control,
                          std::function<std::vector<UAControl>()> options,
                          std::function<const UAChannel*()> channel) const;
    // None without the real row: learning has no stand-in.
    BoundField* uaLearn(ControlEngine& engine, std::function<std::int64_t()> id) const;

  private:
    InspectorChoosers c_;
};

// A chooser's stand-in: the stored value as a read-only text, the placeholder in the
// secondary colour while nothing is stored.
class StandInField : public BoundField {
  public:
    StandInField(std::function<std::string()> text, std::string placeholder,
                 QWidget* parent = nullptr);
    void refresh() override;
    QLabel* label() const { return label_; }

  private:
    std::function<std::string()> text_;
    std::string placeholder_;
    QLabel* label_;
};

}  // namespace veldrin
