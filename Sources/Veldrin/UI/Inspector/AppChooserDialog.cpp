#include "Veldrin/UI/Inspector/AppChooserDialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Inspector/AppIcon.h"
#include "Veldrin/UI/Inspector/ChooserStyle.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"

namespace veldrin {

using ChooserStyle::qs;

AppChooserDialog::AppChooserDialog(const Workspace& workspace, OnChoose onChoose, QWidget* parent)
    : QDialog(parent),
      panel_(workspace),
      onChoose_(std::move(onChoose)),
      list_(new QListWidget(this)) {
    setWindowTitle(qs(AppChooserPanel::kTitle));
    auto* layout = new QVBoxLayout(this);
    list_->setIconSize(QSize(16, 16));
    list_->setUniformItemSizes(true);
    for (const auto& row : panel_.rows()) {
        auto* item = new QListWidgetItem(AppIcon::icon(row.icon), qs(row.name), list_);
        item->setToolTip(qs(row.identifier));
    }
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    choose_ = buttons->addButton(qs(AppChooserPanel::kPrompt), QDialogButtonBox::AcceptRole);
    choose_->setDefault(true);
    choose_->setEnabled(false);
    layout->addWidget(buttons);
    resize(360, 420);

    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { choose_->setEnabled(!list_->selectedItems().isEmpty()); });
    connect(list_, &QListWidget::itemActivated, this, [this] { chooseSelected(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { chooseSelected(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void AppChooserDialog::chooseSelected() {
    const auto selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    const int row = list_->row(selected.front());
    // Closed first: whatever the choice does next, the panel is out of the way.
    accept();
    panel_.choose(static_cast<std::size_t>(row), onChoose_);
}

AppChooserDialog* AppChooserDialog::choose(const Workspace& workspace, OnChoose onChoose,
                                           QWidget* parent) {
    // One chooser at a time: while one is open, a second request brings it to the front.
    static QPointer<AppChooserDialog> open;
    if (open && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* dialog = new AppChooserDialog(workspace, std::move(onChoose), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Modal to the window it came from: nothing there opens another one beside it.
    dialog->open();
    dialog->raise();
    dialog->activateWindow();
    open = dialog;
    return dialog;
}

}  // namespace veldrin
