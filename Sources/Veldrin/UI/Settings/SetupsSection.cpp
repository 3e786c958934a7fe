#include "Veldrin/UI/Settings/SetupsSection.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <set>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SetupRow.h"

namespace veldrin {

SetupsSection::SetupsSection(ControlEngine& engine, const Workspace* workspace, QWidget* parent)
    : QWidget(parent), model_(engine, workspace) {
    setObjectName("setups");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    section_ = form->addSection(SetupsModel::kTitle, SetupsModel::kFooter);

    list_ = new QWidget;
    list_->setObjectName("setupList");
    auto* rows = new QVBoxLayout(list_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    listRow_ = section_->addWideRow(list_);

    auto* create = new QWidget;
    auto* line = new QHBoxLayout(create);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    newName_ = new QLineEdit;
    newName_->setObjectName("newName");
    newName_->setAccessibleName(QString::fromUtf8(SetupsModel::kNewSetupLabel));
    connect(newName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { model_.setNewName(text.toStdString()); });
    line->addWidget(newName_, 1);
    save_ = new QPushButton;
    save_->setObjectName("save");
    connect(save_, &QPushButton::clicked, this, [this] {
        model_.save();
        SettingsForm::showText(*newName_, model_.newName());
        refresh();
    });
    line->addWidget(save_);
    section_->addWideRow(create);

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void SetupsSection::refresh() {
    const SetupsModel::Shown shown = model_.shown();
    placeRows(shown.rows);
    newName_->setPlaceholderText(QString::fromStdString(shown.placeholder));
    save_->setText(QString::fromStdString(menuLiteral(shown.saveTitle)));
}

// One row per setup in the engine's order: rows of setups still there are kept (a name being
// edited keeps its field), new ones are made and the others go.
void SetupsSection::placeRows(const std::vector<SetupsModel::Row>& rows) {
    auto* layout = static_cast<QVBoxLayout*>(list_->layout());
    std::set<Uuid> present;
    for (const auto& row : rows) present.insert(row.id);
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (present.contains(it->first)) {
            ++it;
            continue;
        }
        layout->removeWidget(it->second);
        it->second->hide();
        it->second->deleteLater();
        it = rows_.erase(it);
    }
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const auto& row = rows[index];
        SetupRow*& widget = rows_[row.id];
        if (!widget) widget = new SetupRow(model_, list_);
        widget->display(row);
        if (layout->indexOf(widget) != static_cast<int>(index)) {
            layout->removeWidget(widget);
            layout->insertWidget(static_cast<int>(index), widget);
        }
    }
    section_->setRowVisible(listRow_, !rows.empty());
    // The rows' sizes change as they are filled; the section and the page above it size
    // themselves again, or they would keep the list at the height it had while empty.
    list_->updateGeometry();
    listRow_->updateGeometry();
}

}  // namespace veldrin
