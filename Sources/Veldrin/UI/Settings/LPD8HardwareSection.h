#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "Veldrin/UI/Models/Settings/LPD8ProgramsModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace veldrin {

// The "LPD8 settings" section of an Akai LPD8's controller page, drawn from
// `LPD8ProgramsModel`: a row per program (toggle pads in orange), the outcome of the last run,
// a busy indicator and the two buttons. Coming on screen reads the programs when none is known.
class LPD8HardwareSection : public QWidget {
  public:
    explicit LPD8HardwareSection(std::shared_ptr<LPD8Hardware> hardware, QWidget* parent = nullptr);

    const LPD8ProgramsModel& model() const { return model_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void refresh();

    LPD8ProgramsModel model_;
    std::vector<QLabel*> programs_;
    QLabel* status_ = nullptr;
    QProgressBar* busy_ = nullptr;
    QPushButton* readAgain_ = nullptr;
    QPushButton* makeMomentary_ = nullptr;
    std::vector<Connection> observers_;
};

}  // namespace veldrin
