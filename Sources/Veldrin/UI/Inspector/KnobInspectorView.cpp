#include "Veldrin/UI/Inspector/KnobInspectorView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Veldrin/UI/Common/RoundedOutline.h"
#include "Veldrin/UI/Common/ThemeIconAvailability.h"
#include "Veldrin/UI/Dashboard/PanelBackground.h"
#include "Veldrin/UI/Inspector/ControlSectionView.h"
#include "Veldrin/UI/Inspector/FormSection.h"
#include "Veldrin/UI/Inspector/InspectorFooterView.h"
#include "Veldrin/UI/Inspector/InspectorHeaderView.h"
#include "Veldrin/UI/Inspector/InspectorStyle.h"
#include "Veldrin/UI/Inspector/TwisterSectionView.h"
#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Dashboard/ControlAttention.h"
#include "Veldrin/UI/Models/Dashboard/KnobClipboard.h"
#include "Veldrin/UI/Models/Dashboard/KnobSelection.h"
#include "Veldrin/UI/Models/Dashboard/PanelState.h"
#include "Veldrin/UI/Models/Inspector/InspectorPanel.h"
#include "Veldrin/UI/Models/Inspector/KnobInspector.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineScenes.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Engine/EngineTwisterSettings.h"

namespace veldrin {
namespace {

constexpr int kSide = static_cast<int>(KnobInspector::kSidePadding);
// The grouped form's own inset from its edge; the form reaching `kFormOutset` past the side
// padding puts its sections' boxes that far in from the panel's edge.
constexpr int kFormInset = 20;
constexpr int kFormSide = kSide + static_cast<int>(KnobInspector::kFormOutset) - kFormInset;
constexpr int kSectionSpacing = 14;

QWidget* padded(QWidget* content, int side) {
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(side, 0, side, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    return holder;
}

}  // namespace

KnobInspectorView::KnobInspectorView(Setup setup, QWidget* parent)
    : QWidget(parent), s_(std::move(setup)) {
    setObjectName("knobInspector");
    if (!s_.icons) {
        ownIcons_ = std::make_unique<ThemeIconAvailability>(s_.engine.services().workspace);
        s_.icons = ownIcons_.get();
    }
    catalog_ = std::make_unique<KnobIcons>(*s_.icons);
    objects_ = std::make_unique<InspectorObjects>(
        InspectorObjects{s_.engine, s_.panel, s_.selection, s_.attention, s_.clipboard, s_.labels,
                         s_.defaults, *s_.icons, *catalog_});

    auto* background = new PanelBackground(this);
    background->fillRounded(KnobInspector::kCornerRadius);
    background->pinOnDrag(s_.panel);
    background_ = background;
    background_->lower();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, static_cast<int>(KnobInspector::kTopPadding), 0,
                               static_cast<int>(KnobInspector::kBottomPadding));
    column->setSpacing(static_cast<int>(KnobInspector::kSpacing));

    header_ = new InspectorHeaderView(*objects_);
    headerRow_ = padded(header_, kSide);
    column->addWidget(headerRow_);

    auto* sections = new QWidget;
    sections->setObjectName("formContent");
    auto* sectionColumn = new QVBoxLayout(sections);
    sectionColumn->setContentsMargins(kFormSide, 4, kFormSide, 4);
    sectionColumn->setSpacing(kSectionSpacing);
    if (s_.slots.targetRows) targetRows_ = s_.slots.targetRows(s_.engine);
    if (targetRows_) targetRows_->redraw = [this] { pendingRefresh_.request(); };
    control_ = new ControlSectionView(*objects_, targetRows_);
    sectionColumn->addWidget(control_);
    press_ = new FormSection(QString());
    press_->setObjectName("pressSection");
    if (s_.slots.pressSection) {
        pressContent_ = s_.slots.pressSection(s_.engine);
        pressContent_->redraw = [this] { pendingRefresh_.request(); };
        press_->rows()->addWidget(pressContent_);
    }
    sectionColumn->addWidget(press_);
    twister_ = new TwisterSectionView(*objects_);
    sectionColumn->addWidget(twister_);
    sectionColumn->addStretch(1);

    form_ = new QScrollArea;
    form_->setObjectName("form");
    form_->setFrameShape(QFrame::NoFrame);
    form_->setWidgetResizable(true);
    form_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form_->setWidget(sections);
    // Transparent over the panel; no style sheet, whose colours would stay those of the look
    // the form was made in.
    sections->setAutoFillBackground(false);
    form_->viewport()->setAutoFillBackground(false);
    column->addWidget(form_, 1);

    footer_ = new InspectorFooterView(*objects_);
    footerRow_ = padded(footer_, kSide);
    column->addWidget(footerRow_);

    border_ = new RoundedOutline(this, KnobInspector::kCornerRadius, KnobInspector::kBorderWidth,
                                 KnobInspector::kBorderOpacity);
    border_->raise();
    resize(static_cast<int>(KnobInspector::kWidth), 480);
    observe();
    refresh();
}

KnobInspectorView::~KnobInspectorView() {
    subscriptions_.clear();
}

void KnobInspectorView::observe() {
    auto later = [this](const auto&) { pendingRefresh_.request(); };
    ControlEngine& engine = s_.engine;
    subscriptions_.push_back(engine.publishedConfig().changed.connect(later));
    subscriptions_.push_back(engine.twister().settings().changed.connect(later));
    // Rows and menus list the controller's setups and scenes.
    subscriptions_.push_back(engine.setups().setupList().changed.connect(later));
    subscriptions_.push_back(engine.scenes().snapshots().changed.connect(later));
    // Another control's value moving changes nothing here.
    subscriptions_.push_back(engine.changed.connect([this] { pendingRefresh_.requestForState(); }));
    subscriptions_.push_back(s_.selection.bank().changed.connect(later));
    subscriptions_.push_back(s_.selection.knob().changed.connect(later));
    subscriptions_.push_back(s_.selection.editsShift().changed.connect(later));
    subscriptions_.push_back(s_.attention.slot.changed.connect(later));
    subscriptions_.push_back(s_.clipboard.copied.changed.connect(later));
    subscriptions_.push_back(s_.panel.isInspectorOnScreen.changed.connect(later));
}

void KnobInspectorView::runPendingRefresh(bool full) {
    if (full || shownState() != refreshedState_) refresh();
}

std::optional<KnobCardInputs> KnobInspectorView::shownState() const {
    const auto id = InspectorPanel::editedLayerID(s_.engine, s_.selection);
    if (!id) return std::nullopt;
    return KnobCardInputs::read(s_.engine, static_cast<int>(*id), {true, true});
}

void KnobInspectorView::refresh() {
    pendingRefresh_.settle();
    refreshedState_ = shownState();
    layerID_ = InspectorPanel::editedLayerID(s_.engine, s_.selection);
    // A controller without a control to select has nothing to edit: an empty panel.
    for (QWidget* part : {headerRow_, static_cast<QWidget*>(form_), footerRow_}) {
        part->setVisible(layerID_.has_value());
    }
    if (!layerID_) return;
    const KnobInspector inspector(s_.engine, *layerID_, *s_.attention.slot);
    header_->display(inspector);
    control_->display(inspector);
    const auto pressTitle = inspector.pressSectionTitle();
    press_->setVisible(pressTitle.has_value() && pressContent_);
    if (pressTitle && pressContent_) {
        press_->setTitle(InspectorStyle::qs(*pressTitle));
        pressContent_->display(inspector);
    }
    twister_->setVisible(inspector.showsTwisterSection());
    if (inspector.showsTwisterSection()) twister_->display(inspector);
    footer_->display(inspector);
}

void KnobInspectorView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    background_->setGeometry(rect());
    border_->setGeometry(rect());
}

void KnobInspectorView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

bool KnobInspectorView::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // Colours come from the palette: a new appearance draws everything anew.
    if (event->type() == QEvent::PaletteChange) pendingRefresh_.request();
    return handled;
}

}  // namespace veldrin
