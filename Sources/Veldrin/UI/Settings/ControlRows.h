#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "Veldrin/UI/Models/Settings/ControlsEditorModel.h"

class QPoint;
class QVBoxLayout;

namespace veldrin {

class LearnedCell;

// The layout editor's tiles in their rows: a column of rows 8 points apart (4 points above and
// below), each a line of tiles 8 points apart at the leading edge. A tile stands for its
// control's id, so a moved control keeps its tile. The Delete key removes the selected control
// while the rows have the keyboard focus.
class ControlRows : public QWidget {
  public:
    static constexpr int kSpacing = 8;
    static constexpr int kVerticalMargin = 4;
    static constexpr int kMoveMilliseconds = 150;

    explicit ControlRows(ControlsEditorModel& model, QWidget* parent = nullptr);

    // Redraws from the model.
    void refresh();
    // The tile of each control, in list order (for tests).
    std::vector<LearnedCell*> tiles() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    LearnedCell* makeTile(const Uuid& id);
    void clearRows();
    void slide(LearnedCell& tile, const QPoint& from);

    ControlsEditorModel& model_;
    QVBoxLayout* column_;
    std::map<Uuid, LearnedCell*> tiles_;
    std::vector<Uuid> order_;
};

}  // namespace veldrin
