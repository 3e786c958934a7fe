#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "Veldrin/UI/Models/Inspector/UALearnRow.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QPushButton;

namespace veldrin {

class ChooserSpinner;

// The "Learn from Console" row: its title and the learning state under it, and "Learn…" or,
// while this control learns, a spinner and "Done". Moving the row to another control, hiding
// it or removing it ends a run of its own control, and only that. Keep one row per inspector
// and move it with `setControl` rather than making a new one at every redraw.
class UALearnRowWidget : public QWidget {
    Q_OBJECT

  public:
    UALearnRowWidget(UALearnSession& session, UALearnWriter& writer, UAMixerCatalog& catalog,
                     QWidget* parent = nullptr);
    ~UALearnRowWidget() override;

    // The control being edited; another one ends this row's run first.
    void setControl(std::optional<CapturedMapping> control);

    QLabel* caption() const { return caption_; }
    QPushButton* learnButton() const { return learn_; }
    QPushButton* doneButton() const { return done_; }
    ChooserSpinner* spinner() const { return spinner_; }

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    std::optional<UALearnRow> model() const;
    void refresh();

    UALearnSession& session_;
    UALearnWriter& writer_;
    UAMixerCatalog& catalog_;
    std::optional<CapturedMapping> control_;
    QLabel* caption_;
    ChooserSpinner* spinner_;
    QPushButton* done_;
    QPushButton* learn_;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
