#include "Platform/FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QStringList>
#include <QUrl>

namespace veldrin {

void FileManagerReveal::reveal(const std::string& path, std::function<void()> otherwise) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "ShowItems");
    const QString uri =
        QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded);
    call << QStringList{uri} << QString();  // no startup id
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [otherwise = std::move(otherwise)](QDBusPendingCallWatcher* finished) {
                         finished->deleteLater();
                         if (finished->isError() && otherwise) otherwise();
                     });
}

}  // namespace veldrin
