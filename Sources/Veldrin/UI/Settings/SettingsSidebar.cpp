#include "Veldrin/UI/Settings/SettingsSidebar.h"

#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Models/Settings/SettingsModel.h"
#include "Veldrin/UI/Models/Settings/SidebarModel.h"
#include "Veldrin/UI/Settings/SettingsSymbols.h"

namespace veldrin {

namespace {

enum Role {
    kIconRole = Qt::UserRole + 1,
    kExperimentalRole,
    kHeaderRole,
};

constexpr int kInset = 10;      // the highlight's distance from the list's edges
constexpr int kIconLeft = 18;   // where the icon box starts
constexpr int kIconWidth = 22;  // the icon box
constexpr int kIconHeight = 20;
constexpr int kTitleGap = 7;  // between the icon box and the title
constexpr int kFlaskGap = 6;  // between the title and the flask
constexpr int kFlaskSize = 11;

QColor mixed(const QColor& base, const QColor& tint, double amount) {
    return QColor::fromRgbF(
        static_cast<float>(base.redF() * (1 - amount) + tint.redF() * amount),
        static_cast<float>(base.greenF() * (1 - amount) + tint.greenF() * amount),
        static_cast<float>(base.blueF() * (1 - amount) + tint.blueF() * amount));
}

QFont captionFont(const QFont& base) {
    QFont font(base);
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1.5));
    return font;
}

}  // namespace

// Draws a row: a heading's title, or a page's icon, title and flask, on the highlight when
// selected; and gives the flask its help text.
class SettingsSidebar::Delegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return {option.rect.width(), SidebarModel::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QPalette& palette = option.palette;
        const QString title = index.data(Qt::DisplayRole).toString();
        if (index.data(kHeaderRole).toBool()) {
            QFont font = captionFont(option.font);
            font.setWeight(QFont::DemiBold);
            painter->setFont(font);
            QColor color = palette.color(QPalette::WindowText);
            color.setAlphaF(0.5f);
            painter->setPen(color);
            painter->drawText(option.rect.adjusted(kInset + 8, 0, -kInset, -4),
                              Qt::AlignLeft | Qt::AlignBottom, title);
            painter->restore();
            return;
        }
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool active = option.state.testFlag(QStyle::State_Active);
        if (selected) {
            QPainterPath highlight;
            highlight.addRoundedRect(QRectF(option.rect.adjusted(kInset, 1, -kInset, -1)), 6, 6);
            const QColor fill = active ? palette.color(QPalette::Highlight)
                                       : mixed(palette.color(QPalette::Window),
                                               palette.color(QPalette::WindowText), 0.16);
            painter->fillPath(highlight, fill);
        }
        const QColor text = selected && active ? palette.color(QPalette::HighlightedText)
                                               : palette.color(QPalette::WindowText);
        const QColor iconColor = selected && active ? text : palette.color(QPalette::Highlight);
        const QRectF iconBox(option.rect.left() + kIconLeft,
                             option.rect.center().y() - kIconHeight / 2.0 + 0.5, kIconWidth,
                             kIconHeight);
        SettingsSymbols::paintIcon(*painter, index.data(kIconRole).toString().toStdString(),
                                   iconBox, iconColor);

        const int titleLeft = static_cast<int>(iconBox.right()) + kTitleGap;
        const bool experimental = index.data(kExperimentalRole).toBool();
        const int room = option.rect.right() - kInset - 6 - titleLeft -
                         (experimental ? kFlaskGap + kFlaskSize : 0);
        painter->setFont(option.font);
        painter->setPen(text);
        const QString shown = option.fontMetrics.elidedText(title, Qt::ElideRight, room);
        painter->drawText(QRect(titleLeft, option.rect.top(), room, option.rect.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, shown);
        if (experimental) {
            // On the highlight it takes the highlighted text's colour, as the icon does.
            const QColor flask = selected && active ? text : TextColors::warning(palette);
            SettingsSymbols::paint(*painter, "flask", flaskRect(option, shown), flask);
        }
        painter->restore();
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip && index.data(kExperimentalRole).toBool()) {
            const QString title = index.data(Qt::DisplayRole).toString();
            if (flaskRect(option, title).contains(event->pos())) {
                QToolTip::showText(event->globalPos(),
                                   QString::fromUtf8(SidebarModel::kExperimentalHelp), view);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }

    // Just after the shown title, 6 points on.
    static QRectF flaskRect(const QStyleOptionViewItem& option, const QString& shownTitle) {
        const int titleLeft = option.rect.left() + kIconLeft + kIconWidth + kTitleGap;
        const double x = titleLeft + option.fontMetrics.horizontalAdvance(shownTitle) + kFlaskGap;
        return {x, option.rect.center().y() - kFlaskSize / 2.0 + 0.5, double(kFlaskSize),
                double(kFlaskSize)};
    }
};

SettingsSidebar::SettingsSidebar(SidebarModel& sidebar, SettingsModel& settings, QWidget* parent)
    : QWidget(parent), sidebar_(sidebar) {
    setObjectName("sidebar");
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, SidebarModel::kTopBand, 0, 0);
    column->setSpacing(0);
    list_ = new QListView(this);
    list_->setObjectName("sidebarList");
    list_->setFrameShape(QFrame::NoFrame);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setMouseTracking(true);
    list_->viewport()->setAutoFillBackground(false);
    list_->setAutoFillBackground(false);
    list_->setItemDelegate(new Delegate(list_));
    items_ = new QStandardItemModel(this);
    list_->setModel(items_);
    column->addWidget(list_);

    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { selectionChanged(); });
    subscriptions_.push_back(sidebar_.rows().changed.connect([this](const auto&) { fill(); }));
    subscriptions_.push_back(
        settings.page().changed.connect([this](const auto&) { selectShownPage(); }));
    fill();
}

SettingsSidebar::~SettingsSidebar() = default;

void SettingsSidebar::fill() {
    selecting_ = true;
    items_->clear();
    for (const SidebarModel::Row& row : *sidebar_.rows()) {
        auto* item = new QStandardItem(QString::fromStdString(row.title));
        item->setData(QString::fromStdString(row.icon), kIconRole);
        item->setData(row.isExperimental, kExperimentalRole);
        item->setData(row.isHeader, kHeaderRole);
        item->setFlags(row.page ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::ItemIsEnabled);
        items_->appendRow(item);
    }
    selecting_ = false;
    selectShownPage();
}

void SettingsSidebar::selectShownPage() {
    selecting_ = true;
    if (const auto row = sidebar_.selectedRow()) {
        const QModelIndex index = items_->index(static_cast<int>(*row), 0);
        list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else {
        list_->selectionModel()->clearSelection();
    }
    selecting_ = false;
}

// A chosen row shows its page; losing the selection (a deselect) puts back the shown page's.
void SettingsSidebar::selectionChanged() {
    if (selecting_) return;
    const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
    if (!selected.isEmpty()) sidebar_.choose(static_cast<std::size_t>(selected.first().row()));
    selectShownPage();
}

void SettingsSidebar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor window = palette().color(QPalette::Window);
    painter.fillRect(rect(), mixed(window, palette().color(QPalette::WindowText), 0.045));
}

}  // namespace veldrin
