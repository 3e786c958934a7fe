#include "Veldrin/UI/DashboardContent.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "Veldrin/UI/KnobGridWidget.h"
#include "Veldrin/UI/Models/GridHover.h"
#include "Veldrin/UI/Models/KnobGridModel.h"
#include "Veldrin/UI/Models/KnobSelection.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {
namespace {

// Owns the grid's model and hover record for as long as the grid shows.
class GridContent : public QWidget {
  public:
    explicit GridContent(const DashboardContentObjects& objects)
        : model_({objects.engine, objects.panel, objects.selection, objects.zoom, objects.labels},
                 static_cast<int>(objects.selection.bank().get())) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 10, 12, 12);
        auto* title = new QLabel(QString::fromStdString(objects.engine.layout().deviceName), this);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        layout->addWidget(title);
        layout->addWidget(new KnobGridWidget(
            {model_, objects.engine, hover_, objects.clipboard, objects.defaults, {}, {}}, this));
    }

  private:
    KnobGridModel model_;
    GridHover hover_;
};

}  // namespace

QWidget* makeDashboardContent(const DashboardContentObjects& objects) {
    return new GridContent(objects);
}

QWidget* makeInspectorContent(const DashboardContentObjects& objects) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(
        new QLabel(QStringLiteral("Knob %1").arg(objects.selection.knob().get() + 1), content));
    layout->addStretch();
    content->resize(340, 300);
    return content;
}

}  // namespace veldrin
