#include "Veldrin/UI/Settings/UAConsoleSettingsSections.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Inspector/ChooserSpinner.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/StatusLine.h"

namespace veldrin {
namespace {

using Model = UAConsoleSettingsModel;

QString uaText(const std::string& text) {
    return QString::fromStdString(text);
}

QHBoxLayout* uaLine(QWidget* content) {
    auto* line = new QHBoxLayout(content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    return line;
}

// A value that only informs: one line, shortened in the middle when it does not fit.
class MiddleElidedLabel : public QLabel {
  public:
    explicit MiddleElidedLabel(const QString& text) : full_(text) {
        setTextFormat(Qt::PlainText);
        SettingsForm::setTextColor(*this, SettingsForm::secondaryColor);
        setMinimumWidth(80);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setToolTip(text);
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setText(text);
    }
    QSize sizeHint() const override {
        return {fontMetrics().horizontalAdvance(full_) + 2, QLabel::sizeHint().height()};
    }

  protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, width()));
    }

  private:
    QString full_;
};

}  // namespace

UAConsoleSettingsSections::UAConsoleSettingsSections(UAConsoleSettingsModel::Services services,
                                                     QWidget* parent)
    : QWidget(parent), model_(services) {
    setObjectName("uaConsoleSections");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm;
    layout->addWidget(form);
    connection_ = form->addSection(Model::kConnectionHeader, Model::kConnectionFooter);
    buildConnectionSection();
    import_ = form->addSection(Model::kImportHeader, Model::kImportFooter);
    buildImportSection();

    observers_ = model_.observe([this] { refresh(); });
    refresh();
}

void UAConsoleSettingsSections::buildConnectionSection() {
    status_ = new StatusLine;
    status_->setObjectName("status");
    connection_->addRow(Model::kConsoleLabel, status_);

    auto* reloadRow = new QWidget;
    QHBoxLayout* line = uaLine(reloadRow);
    line->addStretch(1);
    loading_ = new ChooserSpinner;
    loading_->setObjectName("loadingChannels");
    line->addWidget(loading_, 0, Qt::AlignVCenter);
    reload_ = new QPushButton(Model::kReloadChannels);
    reload_->setObjectName("reloadChannels");
    connect(reload_, &QPushButton::clicked, this, [this] { model_.reloadChannels(); });
    line->addWidget(reload_, 0, Qt::AlignVCenter);
    connection_->addWideRow(reloadRow);
}

void UAConsoleSettingsSections::buildImportSection() {
    errorText_ = SettingsForm::paragraphLabel();
    errorText_->setObjectName("importError");
    SettingsForm::setTextColor(*errorText_, TextColors::warning);
    errorRow_ = import_->addWideRow(errorText_);

    noteText_ = SettingsForm::secondaryLabel();
    noteText_->setObjectName("importNote");
    noteRow_ = import_->addWideRow(noteText_);

    auto* buttonRow = new QWidget;
    QHBoxLayout* line = uaLine(buttonRow);
    imported_ = SettingsForm::confirmation(&importedText_);
    importedText_->setObjectName("imported");
    line->addWidget(imported_, 1);
    line->addStretch(0);
    importButton_ = new QPushButton;
    importButton_->setObjectName("importKnobs");
    connect(importButton_, &QPushButton::clicked, this, [this] { model_.importKnobs(); });
    line->addWidget(importButton_, 0, Qt::AlignVCenter);
    importButtonRow_ = import_->addWideRow(buttonRow);

    auto* quitRow = new QWidget;
    QHBoxLayout* quitLine = uaLine(quitRow);
    quitLine->addWidget(SettingsForm::captionLabel(Model::kQuitNote), 1);
    auto* quit = new QPushButton(Model::kQuit);
    quit->setObjectName("quitUAMidiControl");
    connect(quit, &QPushButton::clicked, this, [this] {
        if (uaMidiControl_) model_.quit(*uaMidiControl_);
    });
    quitLine->addWidget(quit, 0, Qt::AlignVCenter);
    quitRow_ = import_->addWideRow(quitRow);
}

QWidget* UAConsoleSettingsSections::importRow(const UAConsoleSettingsModel::ImportRow& row) {
    QLabel* label = row.labelIsSecondary ? SettingsForm::secondaryLabel(uaText(row.label))
                                         : new QLabel(uaText(row.label));
    label->setObjectName("importLabel");
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    auto* value = new MiddleElidedLabel(uaText(row.value));
    value->setObjectName("importValue");
    auto* content = new QWidget;
    content->setObjectName("importRow");
    QHBoxLayout* line = uaLine(content);
    line->setSpacing(12);
    line->addWidget(label, 0, Qt::AlignVCenter);
    line->addWidget(value, 1, Qt::AlignVCenter);
    return import_->addWideRow(content);
}

// Rows are made again only when what they show changed; they stand above the button row.
void UAConsoleSettingsSections::showRows(
    const std::vector<UAConsoleSettingsModel::ImportRow>& rows) {
    if (rows == shownRows_ && rows_.size() == rows.size()) return;
    for (QWidget* row : rows_) import_->removeRow(row);
    rows_.clear();
    int index = 2;  // after the error and note rows
    for (const auto& row : rows) {
        QWidget* made = importRow(row);
        import_->moveRow(made, index++);
        rows_.push_back(made);
    }
    shownRows_ = rows;
}

void UAConsoleSettingsSections::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
    refresh();
}

void UAConsoleSettingsSections::refresh() {
    const Model::Shown shown = model_.shown();
    status_->setStatus(shown.connection);
    loading_->setVisible(shown.isLoading);
    reload_->setEnabled(shown.canReload);

    import_->setRowVisible(errorRow_, shown.importError.has_value());
    errorText_->setText(uaText(shown.importError.value_or("")));
    import_->setRowVisible(noteRow_, shown.importNote.has_value());
    noteText_->setText(uaText(shown.importNote.value_or("")));
    showRows(shown.rows);
    import_->setRowVisible(importButtonRow_, shown.importButton.has_value());
    importButton_->setText(uaText(shown.importButton.value_or("")));
    imported_->setVisible(shown.importedText.has_value());
    importedText_->setText(uaText(shown.importedText.value_or("")));
    uaMidiControl_ = shown.uaMidiControl;
    import_->setRowVisible(quitRow_, shown.uaMidiControl.has_value());
}

}  // namespace veldrin
