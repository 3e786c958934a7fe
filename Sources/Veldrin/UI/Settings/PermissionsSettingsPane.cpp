#include "Veldrin/UI/Settings/PermissionsSettingsPane.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSymbols.h"

namespace veldrin {

namespace {

using Status = PermissionsModel::Status;

constexpr int kSymbolSize = 14;

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The look's success and warning colours.
QColor statusColor(Status status, const QPalette& palette) {
    return status == Status::allowed ? TextColors::success(palette) : TextColors::warning(palette);
}

QPixmap symbolPixmap(std::string_view symbol, const QColor& color, qreal ratio) {
    QPixmap pixmap(QSize(kSymbolSize, kSymbolSize) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    SettingsSymbols::paint(painter, symbol, QRectF(0, 0, kSymbolSize, kSymbolSize), color);
    return pixmap;
}

// A permission's row: its title with the reason below it in the caption font, and its status
// at the trailing edge.
QWidget* titledRow(const QString& title, const QString& detail, QWidget* trailing) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleLabel = new QLabel(title, row);
    titleLabel->setObjectName("title");
    titleLabel->setTextFormat(Qt::PlainText);
    texts->addWidget(titleLabel);
    if (!detail.isEmpty()) {
        QLabel* detailLabel = SettingsForm::captionLabel(detail);
        detailLabel->setObjectName("detail");
        texts->addWidget(detailLabel);
    }
    line->addLayout(texts, 1);
    line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

}  // namespace

PermissionsSettingsPane::PermissionsSettingsPane(std::vector<PermissionsModel::Row> rows,
                                                 Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), model_(std::make_unique<PermissionsModel>(std::move(rows), scheduler)) {
    setObjectName("permissions");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);
    layout->addStretch(1);
    SettingsSection* section = form->addSection();

    for (const PermissionsModel::Shown& shown : *model_->rows()) {
        auto* trailing = new QWidget;
        auto* line = new QHBoxLayout(trailing);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        Row row{new QWidget(trailing), nullptr, nullptr, nullptr};
        row.status->setObjectName("status");
        auto* statusLine = new QHBoxLayout(row.status);
        statusLine->setContentsMargins(0, 0, 0, 0);
        statusLine->setSpacing(4);
        row.symbol = new QLabel(row.status);
        row.words = new QLabel(row.status);
        row.words->setObjectName("statusText");
        row.words->setFont(SettingsForm::calloutFont(font()));
        statusLine->addWidget(row.symbol, 0, Qt::AlignVCenter);
        statusLine->addWidget(row.words, 0, Qt::AlignVCenter);
        line->addWidget(row.status, 0, Qt::AlignVCenter);
        if (shown.link) {
            row.open = new QPushButton(QStringLiteral("Open…"), trailing);
            row.open->setFont(SettingsForm::calloutFont(font()));
            const QUrl url(QString::fromStdString(*shown.link));
            connect(row.open, &QPushButton::clicked, this, [url] {
                if (url.isValid()) QDesktopServices::openUrl(url);
            });
            line->addWidget(row.open, 0, Qt::AlignVCenter);
        }
        section->addWideRow(titledRow(QString::fromStdString(shown.title),
                                      QString::fromStdString(shown.detail), trailing));
        rows_.push_back(row);
    }
    subscription_ = model_->rows().changed.connect([this](const auto&) { render(); });
    render();
}

PermissionsSettingsPane::~PermissionsSettingsPane() = default;

void PermissionsSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appear();
}

void PermissionsSettingsPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->disappear();
}

// The status colours follow the light or dark look.
void PermissionsSettingsPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) render();
}

void PermissionsSettingsPane::render() {
    const auto& shown = *model_->rows();
    for (std::size_t i = 0; i < rows_.size() && i < shown.size(); ++i) {
        const Row& row = rows_[i];
        const Status status = shown[i].status;
        const auto symbol = PermissionsModel::statusSymbol(status);
        row.status->setVisible(symbol.has_value());
        if (!symbol) continue;
        const QColor color = statusColor(status, palette());
        row.symbol->setPixmap(symbolPixmap(*symbol, color, devicePixelRatioF()));
        row.words->setText(qs(PermissionsModel::statusText(status)));
        QPalette palette = row.words->palette();
        palette.setColor(QPalette::WindowText, color);
        row.words->setPalette(palette);
    }
}

}  // namespace veldrin
