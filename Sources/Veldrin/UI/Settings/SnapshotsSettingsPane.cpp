#include "Veldrin/UI/Settings/SnapshotsSettingsPane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

#include "Veldrin/UI/Settings/SettingsForm.h"
#include "Veldrin/UI/Settings/SettingsSection.h"
#include "Veldrin/UI/Settings/SettingsSwitch.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Engine/ControlEngine.h"

namespace veldrin {

namespace {

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A small control: the caption's size.
template <typename Widget>
Widget* small(Widget* widget) {
    widget->setFont(SettingsForm::calloutFont(widget->font()));
    return widget;
}

// The 7-point dot before the scene last used, in the accent colour; clear on the others.
class CurrentDot : public QWidget {
  public:
    static constexpr int kSide = 7;

    CurrentDot() {
        setObjectName("lastUsed");
        setFixedSize(kSide, kSide);
    }

    void setCurrent(bool current) {
        if (current == isCurrent_) return;
        isCurrent_ = current;
        setToolTip(current ? DeviceScenesModel::kLastUsed : QString());
        update();
    }
    bool isCurrent() const { return isCurrent_; }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!isCurrent_) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawEllipse(QRectF(rect()));
    }

  private:
    bool isCurrent_ = false;
};

// A bank's chip: its name in a capsule, 8 points from the sides and 2 from top and bottom;
// included, semibold white on the accent colour, else the secondary colour on the text colour
// at 7 %. The capsule is the whole button.
class BankChip : public QAbstractButton {
  public:
    static constexpr int kPaddingX = 8;
    static constexpr int kPaddingY = 2;

    BankChip() {
        setObjectName("bankChip");
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFont(SettingsForm::captionFont(font()));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    void render(const DeviceScenesModel::Chip& chip) {
        setText(qs(chip.name));
        setAccessibleName(qs(chip.name));
        setToolTip(qs(chip.help));
        setChecked(chip.isIncluded);
        updateGeometry();
        update();
    }

    QSize sizeHint() const override {
        QFont bold = font();
        bold.setWeight(QFont::DemiBold);
        const QFontMetrics metrics(bold);
        return {metrics.horizontalAdvance(text()) + 2 * kPaddingX + 1,
                metrics.height() + 2 * kPaddingY};
    }

  protected:
    bool hitButton(const QPoint& point) const override { return capsule().contains(point); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::Highlight);
        QColor ink = Qt::white;
        QFont face = font();
        if (isChecked()) {
            face.setWeight(QFont::DemiBold);
        } else {
            fill = palette().color(QPalette::WindowText);
            fill.setAlphaF(0.07f);
            ink = SettingsForm::secondaryColor(palette());
        }
        painter.fillPath(capsule(), fill);
        painter.setPen(ink);
        painter.setFont(face);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

  private:
    QPainterPath capsule() const {
        QPainterPath path;
        const QRectF box(rect());
        path.addRoundedRect(box, box.height() / 2, box.height() / 2);
        return path;
    }
};

// One scene: its dot, name and summary with Restore, Update and Delete; under them its bank
// chips and the Recall switch. Every change goes to the engine under the scene's own id, so
// the row keeps acting on its scene whatever the list does meanwhile.
class SnapshotRow : public QWidget {
  public:
    SnapshotRow(DeviceScenesModel& model, const Uuid& id) : model_(model), id_(id) {
        setObjectName("scene");
        auto* lines = new QVBoxLayout(this);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(6);
        lines->addLayout(firstLine());
        lines->addLayout(secondLine());
    }

    const Uuid& id() const { return id_; }

    void render(const DeviceScenesModel::Row& row) {
        dot_->setCurrent(row.isCurrent);
        // Shown without announcing it as an edit; a field that already shows it keeps its
        // cursor, so typing goes on undisturbed.
        SettingsForm::showText(*name_, row.name);
        summary_->setText(qs(row.summary));
        delete_->setAccessibleName(qs(row.deleteLabel));
        for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->render(row.chips[i]);
        const QSignalBlocker blocker(recall_);
        recall_->setChecked(row.recallsTargets);
    }

  private:
    QHBoxLayout* firstLine() {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        dot_ = new CurrentDot;
        line->addWidget(dot_, 0, Qt::AlignVCenter);

        auto* block = new QVBoxLayout;
        block->setSpacing(2);
        name_ = new QLineEdit;
        name_->setObjectName("sceneName");
        name_->setAccessibleName(DeviceScenesModel::kNameLabel);
        name_->setPlaceholderText(DeviceScenesModel::kNamePlaceholder);
        name_->setToolTip(DeviceScenesModel::kNameHelp);
        name_->setFrame(false);
        name_->setAttribute(Qt::WA_MacShowFocusRect, false);
        name_->setStyleSheet("QLineEdit { background: transparent; }");
        QFont medium = name_->font();
        medium.setWeight(QFont::Medium);
        name_->setFont(medium);
        // Only the user's own typing renames, and always this row's scene.
        connect(name_, &QLineEdit::textEdited, this,
                [this](const QString& text) { model_.rename(id_, text.toStdString()); });
        block->addWidget(name_);
        summary_ = SettingsForm::captionLabel();
        summary_->setObjectName("sceneSummary");
        block->addWidget(summary_);
        line->addLayout(block, 1);

        auto* restore = small(new QPushButton(DeviceScenesModel::kRestore));
        restore->setObjectName("restore");
        connect(restore, &QPushButton::clicked, this, [this] { model_.restore(id_); });
        line->addWidget(restore, 0, Qt::AlignVCenter);
        auto* update = small(new QPushButton(DeviceScenesModel::kUpdate));
        update->setObjectName("update");
        update->setToolTip(DeviceScenesModel::kUpdateHelp);
        connect(update, &QPushButton::clicked, this, [this] { model_.update(id_); });
        line->addWidget(update, 0, Qt::AlignVCenter);
        delete_ = new QToolButton;
        delete_->setObjectName("delete");
        delete_->setAutoRaise(true);
        delete_->setToolTip(DeviceScenesModel::kDeleteHelp);
        const int side = fontMetrics().height();
        delete_->setIcon(QIcon(
            SettingsForm::symbolPixmap("trash", SettingsForm::red(), side, devicePixelRatioF())));
        delete_->setIconSize(QSize(side, side));
        connect(delete_, &QToolButton::clicked, this, [this] { model_.remove(id_); });
        line->addWidget(delete_, 0, Qt::AlignVCenter);
        return line;
    }

    QHBoxLayout* secondLine() {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(15, 0, 0, 0);
        line->setSpacing(6);
        QLabel* banks = SettingsForm::captionLabel(DeviceScenesModel::kBanks);
        banks->setWordWrap(false);
        line->addWidget(banks, 0, Qt::AlignVCenter);
        for (int bank = 0; bank < DeviceScenesModel::kChips; ++bank) {
            auto* chip = new BankChip;
            connect(chip, &BankChip::clicked, this, [this, bank] { model_.toggleBank(id_, bank); });
            line->addWidget(chip, 0, Qt::AlignVCenter);
            chips_.push_back(chip);
        }
        line->addStretch(1);
        QLabel* recallLabel = small(new QLabel(DeviceScenesModel::kRecall));
        recallLabel->setToolTip(DeviceScenesModel::kRecallHelp);
        line->addWidget(recallLabel, 0, Qt::AlignVCenter);
        recall_ = new SettingsSwitch;
        recall_->setObjectName("recall");
        recall_->setAccessibleName(DeviceScenesModel::kRecall);
        recall_->setToolTip(DeviceScenesModel::kRecallHelp);
        connect(recall_, &SettingsSwitch::toggled, this,
                [this](bool on) { model_.setRecallsTargets(id_, on); });
        line->addWidget(recall_, 0, Qt::AlignVCenter);
        return line;
    }

    DeviceScenesModel& model_;
    const Uuid id_;
    CurrentDot* dot_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLabel* summary_ = nullptr;
    QToolButton* delete_ = nullptr;
    std::vector<BankChip*> chips_;
    SettingsSwitch* recall_ = nullptr;
};

}  // namespace

// One controller's scenes: a header with the title and "New Scene from All Banks", then the
// scenes, newest first. Rows are kept per scene and moved, never reused for another scene.
class SnapshotsSettingsPane::DeviceScenesPane : public QWidget {
  public:
    DeviceScenesPane(ControlEngine& engine, bool showsDevice,
                     const DeviceScenesModel::DateText& dateText)
        : model_(engine, showsDevice, dateText), showsDevice_(showsDevice) {
        setObjectName("deviceScenes");
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);

        auto* header = new QHBoxLayout;
        header->setContentsMargins(4, 0, 0, 0);
        QLabel* title = SettingsForm::headlineLabel(qs(model_.title()));
        title->setObjectName("title");
        header->addWidget(title, 0, Qt::AlignVCenter);
        header->addStretch(1);
        auto* add = small(new QPushButton(DeviceScenesModel::kNewScene));
        add->setObjectName("newScene");
        connect(add, &QPushButton::clicked, this, [this] { model_.newScene(); });
        header->addWidget(add, 0, Qt::AlignVCenter);
        column->addLayout(header);

        section_ = new SettingsSection({}, DeviceScenesModel::kFooter);
        QLabel* none = SettingsForm::secondaryLabel(DeviceScenesModel::kNoScenes);
        none->setObjectName("noScenes");
        noScenes_ = section_->addWideRow(none);
        column->addWidget(section_);

        watches_ = model_.observe([this] { refresh(); });
        refresh();
    }

    const DeviceScenesModel& model() const { return model_; }
    bool showsDevice() const { return showsDevice_; }

  private:
    void refresh() {
        const std::vector<DeviceScenesModel::Row> rows = model_.rows();
        std::map<Uuid, SnapshotRow*> kept;
        for (const DeviceScenesModel::Row& row : rows) {
            if (const auto found = rows_.find(row.id); found != rows_.end()) {
                kept.insert(*found);
                rows_.erase(found);
            }
        }
        for (const auto& [id, gone] : rows_) section_->removeRow(frames_.at(gone));
        for (const auto& [id, gone] : rows_) frames_.erase(gone);
        rows_ = std::move(kept);

        section_->setRowVisible(noScenes_, rows.empty());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SnapshotRow*& view = rows_[rows[i].id];
            if (!view) {
                view = new SnapshotRow(model_, rows[i].id);
                frames_[view] = section_->addWideRow(view);
            }
            view->render(rows[i]);
            section_->moveRow(frames_.at(view), static_cast<int>(i) + 1);
        }
    }

    DeviceScenesModel model_;
    bool showsDevice_;
    SettingsSection* section_ = nullptr;
    QWidget* noScenes_ = nullptr;
    std::map<Uuid, SnapshotRow*> rows_;
    // The section's row holding each scene's view.
    std::map<SnapshotRow*, QWidget*> frames_;
    std::vector<Connection> watches_;
};

SnapshotsSettingsPane::SnapshotsSettingsPane(DeviceManager* devices,
                                             DeviceScenesModel::DateText dateText, QWidget* parent)
    : QWidget(parent), devices_(devices), dateText_(std::move(dateText)) {
    setObjectName("scenes");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SettingsForm::kPageMargin, SettingsForm::kPageMargin,
                               SettingsForm::kPageMargin, SettingsForm::kPageMargin);
    layout->addStretch(1);
    if (!devices_) return;
    follow();
    showCurrent();
}

SnapshotsSettingsPane::~SnapshotsSettingsPane() = default;

const DeviceScenesModel* SnapshotsSettingsPane::shownModel() const {
    return pane_ ? &pane_->model() : nullptr;
}

// The controller the windows show, and how many are available: connections, units and the
// controls assigned change that.
void SnapshotsSettingsPane::follow() {
    watches_.push_back(
        devices_->publishedCurrent().changed.connect([this](ControlEngine*) { showCurrent(); }));
    watches_.push_back(devices_->changed.connect([this] { showCurrent(); }));
    watches_.push_back(devices_->engines().changed.connect([this](const auto&) {
        configWatches_.clear();
        for (ControlEngine* engine : *devices_->engines()) {
            configWatches_.push_back(engine->publishedConfig().changed.connect(
                [this](const AppConfig&) { showCurrent(); }));
        }
        showCurrent();
    }));
    for (ControlEngine* engine : *devices_->engines()) {
        configWatches_.push_back(
            engine->publishedConfig().changed.connect([this](const AppConfig&) { showCurrent(); }));
    }
}

void SnapshotsSettingsPane::showCurrent() {
    ControlEngine& engine = devices_->current();
    const bool showsDevice = DeviceScenesModel::showsDevice(*devices_);
    if (pane_ && &pane_->model().engine() == &engine && pane_->showsDevice() == showsDevice) {
        return;
    }
    // The old section may be the one that asked: it goes once the event is over.
    if (pane_) {
        pane_->hide();
        pane_->deleteLater();
    }
    pane_ = new DeviceScenesPane(engine, showsDevice, dateText_);
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, pane_);
}

}  // namespace veldrin
