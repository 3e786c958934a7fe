#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "Veldrin/UI/Common/PendingRefresh.h"
#include "Veldrin/UI/Models/Dashboard/AutoMapModel.h"
#include "VeldrinCore/Foundation/Signal.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace veldrin {

// The Auto Map popover's content: the kind picker, then the shown kind's page from
// `AutoMapModel` (what the source offers, checked, the Hue controls, how much the bank takes
// and the map button, or the source's "isn't connected" with "Open Settings…"). Names from the
// outside are shown as plain text.
class AutoMapView : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 480;
    static constexpr int kListHeight = 220;

    AutoMapView(AutoMapModel::Objects objects, int shownBank, QWidget* parent = nullptr);
    ~AutoMapView() override;

    AutoMapModel& model() { return model_; }
    // Reads the page again: the list is made anew when what it lists changed, else only the
    // check marks, the count and the button follow.
    void refresh();

  protected:
    bool event(QEvent* event) override;

  private:
    void restyle();
    void buildPicker(QVBoxLayout* column);
    void rebuildPage(const AutoMapModel::Page& page);
    void updatePage(const AutoMapModel::Page& page);
    static bool sameShape(const AutoMapModel::Page& a, const AutoMapModel::Page& b);

    AutoMapModel model_;
    std::optional<AutoMapModel::Page> shown_;
    PendingRefresh pendingRefresh_{this, [this](bool) { refresh(); }};

    QButtonGroup* picker_ = nullptr;
    QLabel* explanation_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyLayout_ = nullptr;
    std::vector<QCheckBox*> itemBoxes_;
    std::vector<QCheckBox*> controlBoxes_;
    QLabel* preview_ = nullptr;
    QPushButton* mapButton_ = nullptr;
    std::vector<Connection> subscriptions_;
};

}  // namespace veldrin
