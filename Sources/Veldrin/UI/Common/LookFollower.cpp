#include "Veldrin/UI/Common/LookFollower.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>
#include <QVariant>
#include <QWidget>
#include <set>

namespace veldrin {

namespace {

QString nameOf(const QString& purpose) {
    return QStringLiteral("lookFollower:") + purpose;
}

// Every follower, told when the application's palette changes: a widget a style sheet styles
// keeps the palette it was polished with and hears of no change itself.
std::set<LookFollower*>& followers() {
    static std::set<LookFollower*> all;
    return all;
}

// Watches the application for a new palette, once.
class ApplicationWatch : public QObject {
  public:
    static void ensure() {
        static ApplicationWatch* watch = nullptr;
        if (watch || !qApp) return;
        watch = new ApplicationWatch;
        watch->setParent(qApp);
        qApp->installEventFilter(watch);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) {
            // A copy: a follower's widget may make or remove followers.
            const std::set<LookFollower*> all = followers();
            for (LookFollower* follower : all) {
                if (followers().count(follower)) follower->lookChanged();
            }
        }
        return false;
    }
};

}  // namespace

LookFollower::LookFollower(QWidget* widget, const QString& name, std::function<void()> apply)
    : QObject(widget), apply_(std::move(apply)) {
    setObjectName(nameOf(name));
    widget->installEventFilter(this);
    followers().insert(this);
    ApplicationWatch::ensure();
}

LookFollower::~LookFollower() {
    followers().erase(this);
}

void LookFollower::lookChanged() {
    if (!running_) run();
}

void LookFollower::follow(QWidget* widget, const QString& name, std::function<void()> apply) {
    auto* follower = widget->findChild<LookFollower*>(nameOf(name), Qt::FindDirectChildrenOnly);
    if (follower) {
        follower->apply_ = std::move(apply);
    } else {
        follower = new LookFollower(widget, name, std::move(apply));
    }
    follower->run();
}

void LookFollower::setTone(QWidget* widget, Tone tone, const QList<QPalette::ColorRole>& roles) {
    // Named after the roles, so a widget can carry a text tone and a placeholder tone.
    QString name = QStringLiteral("tone");
    for (const auto role : roles) name += QLatin1Char(':') + QString::number(role);
    follow(widget, name, [widget, tone = std::move(tone), roles] {
        const QColor color = tone(inherited(widget));
        QPalette own = widget->palette();
        for (const auto role : roles) own.setColor(role, color);
        widget->setPalette(own);
    });
}

Tone LookFollower::fixed(const QColor& color) {
    return [color](const QPalette&) { return color; };
}

void LookFollower::setPixmap(QLabel* label, std::function<QPixmap(const QPalette&)> draw) {
    follow(label, QStringLiteral("pixmap"),
           [label, draw = std::move(draw)] { label->setPixmap(draw(inherited(label))); });
}

void LookFollower::setPixmap(QLabel* label, const QString& key,
                             std::function<QPixmap(const QPalette&)> draw) {
    static const char* const kKey = "veldrinLookPixmap";
    if (!label->pixmap().isNull() && label->property(kKey).toString() == key) return;
    setPixmap(label, std::move(draw));
    label->setProperty(kKey, key);
}

void LookFollower::setIcon(QAbstractButton* button, std::function<QIcon(const QPalette&)> draw) {
    follow(button, QStringLiteral("icon"),
           [button, draw = std::move(draw)] { button->setIcon(draw(inherited(button))); });
}

void LookFollower::setStyleSheet(QWidget* widget, const QString& sheet) {
    follow(widget, QStringLiteral("styleSheet"), [widget, sheet] {
        // Set anew even when unchanged: that makes Qt read the palette colours again.
        widget->setStyleSheet(QString());
        widget->setStyleSheet(sheet);
    });
}

QPalette LookFollower::inherited(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (!parent || widget->isWindow() || widget->testAttribute(Qt::WA_StyleSheet) ||
        parent->testAttribute(Qt::WA_StyleSheet)) {
        return QApplication::palette(widget);
    }
    return parent->palette();
}

bool LookFollower::eventFilter(QObject*, QEvent* event) {
    // A style sheet is set anew only when the application's palette changes: Qt polishes the
    // widget with its sheet itself when it moves, and setting a sheet while it moves is unsafe.
    if (objectName() == nameOf(QStringLiteral("styleSheet"))) return false;
    switch (event->type()) {
        case QEvent::ApplicationPaletteChange:
        case QEvent::PaletteChange:
        case QEvent::ParentChange:
            // A change the follower makes itself is a palette change too: not followed.
            if (!running_) run();
            break;
        default:
            break;
    }
    return false;
}

void LookFollower::run() {
    // A copy: what it runs may follow the widget anew, replacing `apply_`.
    const std::function<void()> apply = apply_;
    const bool wasRunning = running_;
    running_ = true;
    apply();
    running_ = wasRunning;
}

}  // namespace veldrin
