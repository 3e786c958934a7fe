#include "Veldrin/UI/Settings/AppRestartAction.h"

#include <QMessageBox>

#include "Veldrin/UI/Models/Shell/AppRestart.h"

namespace veldrin::AppRestartAction {

bool available(const AppRestart* restart) {
    return restart && restart->canRestart();
}

std::function<void()> make(AppRestart* restart) {
    if (!available(restart)) return {};
    return [restart] {
        if (auto failure = restart->relaunch())
            QMessageBox::warning(nullptr, QStringLiteral("Couldn't restart Veldrin"),
                                 QString::fromStdString(*failure));
    };
}

}  // namespace veldrin::AppRestartAction
