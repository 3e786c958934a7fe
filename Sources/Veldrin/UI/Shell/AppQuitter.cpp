#include "Veldrin/UI/Shell/AppQuitter.h"

#include <QCoreApplication>
#include <QEvent>

namespace veldrin {

AppQuitter::AppQuitter() {
    QCoreApplication::instance()->installEventFilter(this);
}

AppQuitter::~AppQuitter() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool AppQuitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
        QCoreApplication::exit(0);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace veldrin
