#include "Veldrin/UI/Settings/ControlSettingsPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "Veldrin/UI/Models/Common/KnobIcons.h"
#include "Veldrin/UI/Models/Settings/SettingsContext.h"
#include "Veldrin/UI/Settings/ControlSectionRegistry.h"
#include "Veldrin/UI/Settings/ExperimentalTag.h"
#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"
#include "Veldrin/UI/Settings/SettingsSymbols.h"

namespace veldrin {

namespace {

QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The page's icon in a 36-point square: a symbol at 26 points, an application's own icon at
// 32, or the symbol "music.note" where that application isn't installed.
class PageIcon : public QWidget {
  public:
    static constexpr int kSquare = 36;
    static constexpr int kSymbol = 26;
    static constexpr int kAppIcon = 32;

    explicit PageIcon(std::string_view icon) : icon_(icon) {
        setObjectName("pageIcon");
        setFixedSize(kSquare, kSquare);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square(rect());
        const auto centred = [&](double side) {
            return QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side,
                          side);
        };
        const QColor color = palette().color(QPalette::Highlight);
        std::string_view symbol = icon_;
        if (const auto id = KnobIcons::appID(icon_)) {
            const QIcon app = SettingsSymbols::appIcon(*id);
            if (!app.isNull()) {
                app.paint(&painter, centred(kAppIcon).toAlignedRect());
                return;
            }
            symbol = "music.note";
        }
        SettingsSymbols::paint(painter, symbol, centred(kSymbol), color);
    }

  private:
    std::string icon_;
};

QLabel* titleLabel(std::string_view title) {
    auto* label = new QLabel(qs(title));
    label->setObjectName("title");
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

}  // namespace

ControlSettingsPane::ControlSettingsPane(const SettingsContext& context, ControlPage page,
                                         const ControlSectionRegistry& sections, QWidget* parent)
    : QWidget(parent),
      model_(std::make_unique<ControlSettingsModel>(page, context.defaults, context.devices)) {
    setObjectName("controlPage");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    form_ = new SettingsForm;
    layout->addWidget(form_);
    layout->addStretch(1);

    SettingsSection* top = form_->addSection({}, QString::fromStdString(model_->footer()));
    top->addWideRow(header());
    for (const ControlSettingsModel::Switch& shown : *model_->switches()) {
        auto* box = new SettingsSwitch;
        box->setObjectName("shownInMenu");
        box->setAccessibleName(QString::fromStdString(shown.label));
        connect(box, &SettingsSwitch::toggled, this,
                [this, kind = shown.kind](bool on) { model_->setShown(kind, on); });
        top->addRow(QString::fromStdString(shown.label), box);
        switches_.push_back(box);
    }

    addOwnSections(context, sections);
    uses_ = form_->addSection(ControlSettingsModel::kUsesHeader);

    watches_.push_back(
        model_->switches().changed.connect([this](const auto&) { refreshSwitches(); }));
    watches_.push_back(model_->uses().changed.connect([this](const auto&) { refreshUses(); }));
    refreshSwitches();
    refreshUses();
}

ControlSettingsPane::~ControlSettingsPane() = default;

QString ControlSettingsPane::notAvailable(ControlPage page) {
    return qs(ControlPages::title(page)) + " isn't available in this version of Veldrin.";
}

QWidget* ControlSettingsPane::header() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(new PageIcon(model_->icon()), 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(titleLabel(model_->title()), 0, Qt::AlignVCenter);
    if (const auto tag = model_->tag()) {
        auto* tagView = new ExperimentalTag(qs(*tag));
        tagView->setObjectName("tag");
        titleLine->addWidget(tagView, 0, Qt::AlignVCenter);
    }
    titleLine->addStretch(1);
    texts->addLayout(titleLine);
    QLabel* blurb = SettingsForm::secondaryLabel(qs(model_->blurb()));
    blurb->setObjectName("blurb");
    texts->addWidget(blurb);
    row->addLayout(texts, 1);
    return header;
}

// A family with sections of its own shows them, or says they aren't in this version.
void ControlSettingsPane::addOwnSections(const SettingsContext& context,
                                         const ControlSectionRegistry& sections) {
    const ControlPage page = model_->page();
    if (!ControlSettingsModel::hasOwnSections(page)) return;
    if (QWidget* own = sections.make(context, page)) {
        form_->addWidget(own);
        return;
    }
    QLabel* missing = SettingsForm::secondaryLabel(notAvailable(page));
    missing->setObjectName("notAvailable");
    form_->addSection()->addWideRow(missing);
}

void ControlSettingsPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_->appeared();
}

void ControlSettingsPane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    model_->disappeared();
}

void ControlSettingsPane::refreshSwitches() {
    const auto& shown = *model_->switches();
    for (std::size_t i = 0; i < switches_.size() && i < shown.size(); ++i) {
        const QSignalBlocker blocker(switches_[i]);
        switches_[i]->setChecked(shown[i].isOn);
    }
}

void ControlSettingsPane::refreshUses() {
    for (QWidget* row : useRows_) uses_->removeRow(row);
    useRows_.clear();
    const std::vector<ControlSettingsModel::Use> listed = model_->listedUses();
    if (listed.empty()) {
        QLabel* none = SettingsForm::secondaryLabel(QString::fromStdString(model_->noUsesText()));
        none->setObjectName("noUses");
        useRows_.push_back(uses_->addWideRow(none));
        return;
    }
    for (const ControlSettingsModel::Use& use : listed) {
        auto* line = new QLabel(QString::fromStdString(use.text));
        line->setObjectName("use");
        line->setTextFormat(Qt::PlainText);
        line->setProperty("useID", QString::fromStdString(use.id));
        useRows_.push_back(uses_->addWideRow(line));
    }
}

}  // namespace veldrin
