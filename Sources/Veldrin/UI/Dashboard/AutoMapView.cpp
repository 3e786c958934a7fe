#include "Veldrin/UI/Dashboard/AutoMapView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/LookFollower.h"
#include "Veldrin/UI/Common/TextColors.h"
#include "Veldrin/UI/Models/Common/MenuEntry.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A button's text with its ampersands shown as they are, not taken as shortcut marks.
QString buttonText(const std::string& text) {
    return qs(menuLiteral(text));
}

// Texts that may hold names from the outside never turn into markup.
QLabel* plainLabel(const std::string& text = {}) {
    auto* label = new QLabel(qs(text));
    label->setTextFormat(Qt::PlainText);
    return label;
}

constexpr const char* kSecondary = "secondaryText";

// The picker's segments; the chosen kind stands out in the accent colour in either look.
constexpr const char* kPickerStyle =
    "QToolButton { padding: 3px 6px; border: 1px solid palette(mid); border-radius: 5px;"
    "  color: palette(window-text); }"
    "QToolButton:checked { background: palette(highlight); color: palette(highlighted-text);"
    "  border-color: palette(highlight); }";

// Drawn in the secondary colour of the view's palette (see `restyle`).
QLabel* secondaryLabel(const std::string& text = {}) {
    QLabel* label = plainLabel(text);
    label->setProperty(kSecondary, true);
    return label;
}

QFont smallFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(std::max(7.0, font.pointSizeF() - 1));
    return font;
}

void clearLayout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        // A nested layout is its own item.
        if (QLayout* inner = item->layout()) {
            clearLayout(inner);
            delete inner;
            continue;
        }
        delete item->widget();
        delete item;
    }
}

}  // namespace

AutoMapView::AutoMapView(AutoMapModel::Objects objects, int shownBank, QWidget* parent)
    : QWidget(parent), model_(objects, shownBank) {
    setObjectName("autoMapView");
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);

    auto* title = plainLabel("Auto Map");
    QFont headline = font();
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    column->addWidget(title);
    buildPicker(column);

    explanation_ = secondaryLabel();
    explanation_->setObjectName("autoMapExplanation");
    explanation_->setWordWrap(true);
    explanation_->setFont(smallFont(this));
    column->addWidget(explanation_);

    body_ = new QWidget;
    bodyLayout_ = new QVBoxLayout(body_);
    bodyLayout_->setContentsMargins(0, 0, 0, 0);
    bodyLayout_->setSpacing(8);
    column->addWidget(body_);

    // A change anywhere (the window's mapper state, the controller's locks and names) is read
    // once, after the change settles.
    auto later = [this](const auto&) { pendingRefresh_.request(); };
    PanelState& panel = objects.panel;
    subscriptions_.push_back(panel.autoMap().changed.connect(later));
    subscriptions_.push_back(panel.autoMapBank.changed.connect(later));
    subscriptions_.push_back(panel.uaMapper.skipped.changed.connect(later));
    subscriptions_.push_back(panel.obsMapper.skipped.changed.connect(later));
    subscriptions_.push_back(panel.hueMapper.chosen.changed.connect(later));
    subscriptions_.push_back(panel.hueMapper.controls.changed.connect(later));
    subscriptions_.push_back(objects.engine.publishedConfig().changed.connect(later));
    refresh();
}

AutoMapView::~AutoMapView() {
    subscriptions_.clear();
}

void AutoMapView::buildPicker(QVBoxLayout* column) {
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    picker_ = new QButtonGroup(this);
    picker_->setExclusive(true);
    for (const auto& [kind, label] : AutoMapModel::kinds()) {
        auto* button = new QToolButton;
        button->setObjectName(qs("autoMapKind-" + std::string(rawValue(kind))));
        button->setText(qs(label));
        button->setCheckable(true);
        button->setFont(smallFont(this));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        LookFollower::setStyleSheet(button, kPickerStyle);
        picker_->addButton(button, static_cast<int>(kind));
        row->addWidget(button);
    }
    connect(picker_, &QButtonGroup::idClicked, this,
            [this](int id) { model_.choose(static_cast<AutoMapKind>(id)); });
    column->addLayout(row);
}

void AutoMapView::refresh() {
    pendingRefresh_.settle();
    const auto page = model_.page();
    if (auto* button = picker_->button(static_cast<int>(page.kind))) button->setChecked(true);
    explanation_->setText(qs(page.explanation));
    explanation_->setVisible(!page.explanation.empty());
    if (shown_ && sameShape(*shown_, page)) {
        updatePage(page);
    } else {
        rebuildPage(page);
    }
    shown_ = page;
    restyle();
    adjustSize();
    if (QWidget* popover = parentWidget(); popover && popover->isWindow()) popover->adjustSize();
}

bool AutoMapView::sameShape(const AutoMapModel::Page& a, const AutoMapModel::Page& b) {
    if (a.kind != b.kind || a.unavailable != b.unavailable || a.note != b.note) return false;
    if (a.items.size() != b.items.size() || a.hueControls.size() != b.hueControls.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const auto& x = a.items[i];
        const auto& y = b.items[i];
        if (x.id != y.id || x.title != y.title || x.detail != y.detail) return false;
    }
    return true;
}

void AutoMapView::rebuildPage(const AutoMapModel::Page& page) {
    clearLayout(bodyLayout_);
    itemBoxes_.clear();
    controlBoxes_.clear();
    preview_ = nullptr;
    mapButton_ = nullptr;

    if (!page.note.empty()) {
        auto* note = plainLabel(page.note);
        note->setObjectName("autoMapNote");
        note->setWordWrap(true);
        bodyLayout_->addWidget(note);
    }

    if (page.unavailable) {
        auto* row = new QHBoxLayout;
        auto* text = plainLabel(*page.unavailable);
        text->setObjectName("autoMapUnavailable");
        row->addWidget(text, 1);
        auto* open = new QPushButton(QString::fromUtf8(AutoMapModel::kOpenSettings));
        open->setObjectName("autoMapOpenSettings");
        connect(open, &QPushButton::clicked, this, [this] { model_.openSettings(); });
        row->addWidget(open);
        bodyLayout_->addLayout(row);
        return;
    }

    if (!page.items.empty()) {
        auto* list = new QWidget;
        auto* rows = new QVBoxLayout(list);
        rows->setContentsMargins(6, 4, 6, 4);
        rows->setSpacing(2);
        for (const auto& item : page.items) {
            auto* row = new QHBoxLayout;
            // A check box's own text is never read as markup.
            auto* box = new QCheckBox(buttonText(item.title));
            box->setObjectName("autoMapItem");
            box->setChecked(item.isChecked);
            connect(box, &QCheckBox::toggled, this,
                    [this, id = item.id](bool checked) { model_.setChecked(id, checked); });
            row->addWidget(box, 1);
            if (!item.detail.empty()) {
                auto* detail = secondaryLabel(item.detail);
                detail->setFont(smallFont(this));
                row->addWidget(detail);
            }
            rows->addLayout(row);
            itemBoxes_.push_back(box);
        }
        rows->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setObjectName("autoMapList");
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setFixedHeight(std::min(kListHeight, list->sizeHint().height() + 4));
        bodyLayout_->addWidget(scroll);
    }

    if (!page.hueControls.empty()) {
        auto* each = plainLabel("Each gets:");
        each->setFont(smallFont(this));
        bodyLayout_->addWidget(each);
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        for (const auto& choice : page.hueControls) {
            auto* box = new QCheckBox(qs(choice.title));
            box->setObjectName("autoMapHueControl");
            box->setFont(smallFont(this));
            box->setChecked(choice.isChecked);
            connect(box, &QCheckBox::toggled, this, [this, control = choice.control](bool on) {
                model_.setHueControl(control, on);
            });
            row->addWidget(box);
            controlBoxes_.push_back(box);
        }
        row->addStretch(1);
        bodyLayout_->addLayout(row);
    }

    auto* footer = new QHBoxLayout;
    preview_ = secondaryLabel();
    preview_->setObjectName("autoMapPreview");
    preview_->setFont(smallFont(this));
    preview_->setWordWrap(true);
    footer->addWidget(preview_, 1);
    mapButton_ = new QPushButton;
    mapButton_->setObjectName("autoMapMap");
    mapButton_->setDefault(true);
    connect(mapButton_, &QPushButton::clicked, this, [this] { model_.map(); });
    footer->addWidget(mapButton_);
    bodyLayout_->addLayout(footer);
    updatePage(page);
}

void AutoMapView::restyle() {
    const QColor secondary = TextColors::secondary(palette());
    for (QLabel* label : findChildren<QLabel*>()) {
        if (!label->property(kSecondary).toBool()) continue;
        QPalette colors = label->palette();
        colors.setColor(QPalette::WindowText, secondary);
        label->setPalette(colors);
    }
}

bool AutoMapView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The secondary colour follows the look.
    if (event->type() == QEvent::PaletteChange) restyle();
    return handled;
}

void AutoMapView::updatePage(const AutoMapModel::Page& page) {
    for (std::size_t i = 0; i < itemBoxes_.size() && i < page.items.size(); ++i) {
        const QSignalBlocker blocker(itemBoxes_[i]);
        itemBoxes_[i]->setChecked(page.items[i].isChecked);
    }
    for (std::size_t i = 0; i < controlBoxes_.size() && i < page.hueControls.size(); ++i) {
        const QSignalBlocker blocker(controlBoxes_[i]);
        controlBoxes_[i]->setChecked(page.hueControls[i].isChecked);
    }
    if (preview_) preview_->setText(qs(page.preview));
    if (mapButton_) {
        // The bank's name is the user's own; a button's text is plain.
        mapButton_->setText(buttonText(page.mapTitle));
        mapButton_->setEnabled(page.canMap);
    }
}

}  // namespace veldrin
