#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "Veldrin/UI/Models/Inspector/KeyActionField.h"
#include "VeldrinCore/Foundation/Signal.h"

class QMenu;
class QPushButton;
class QToolButton;

namespace veldrin {

// A key-combination field: the record button ("Record Shortcut", the keys chosen, or "Type
// shortcut…" while it records) and the media-key menu. Hiding or removing the field ends a
// recording of its own. Keep one field per binding and move it with `setField` rather than
// making a new one at every redraw.
class KeyActionFieldWidget : public QWidget {
  public:
    explicit KeyActionFieldWidget(KeyRecorder& recorder, QWidget* parent = nullptr);
    ~KeyActionFieldWidget() override;

    // The binding the field edits and its id for the recorder (the layer id and the
    // binding's role); none shows an idle field.
    void setField(std::optional<std::string> id,
                  std::optional<CapturedField<std::optional<KeyAction>>> action);

    QPushButton* recordButton() const { return record_; }
    QToolButton* mediaButton() const { return media_; }
    QMenu* mediaMenu() const { return menu_; }

    // Builds the media menu and shows it under its button, as a click does.
    void showMediaMenu();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    std::optional<KeyActionField> model() const;
    void refresh();

    struct Inputs {
        std::string id;
        CapturedField<std::optional<KeyAction>> action;
    };

    KeyRecorder& recorder_;
    std::optional<Inputs> inputs_;
    QPushButton* record_;
    QToolButton* media_;
    QMenu* menu_;
    Connection recordingSubscription_;
    Connection configSubscription_;
};

}  // namespace veldrin
