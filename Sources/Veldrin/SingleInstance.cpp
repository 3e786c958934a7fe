#include "Veldrin/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <optional>

#include "Veldrin/UI/Models/Shell/ForwardedPaths.h"

namespace veldrin {
namespace {

constexpr int kConnectMilliseconds = 1000;

std::vector<std::string> toStrings(const QStringList& files) {
    std::vector<std::string> paths;
    for (const auto& file : files) paths.push_back(file.toStdString());
    return paths;
}

}  // namespace

QString SingleInstance::serverName() {
    // The runtime folder is the user's own (mode 0700); without it, Qt's temporary folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("veldrin.sock"));
}

QStringList SingleInstance::openableFiles(const QStringList& arguments) {
    QStringList files;
    for (const auto& argument : arguments) {
        const QFileInfo info(argument);
        if (info.exists() && info.isFile()) files << info.absoluteFilePath();
    }
    return files;
}

bool SingleInstance::forwardToRunning(const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kConnectMilliseconds)) return false;
    const std::string message = ForwardedPaths::encode(toStrings(files));
    socket.write(message.data(), static_cast<qint64>(message.size()));
    socket.flush();
    socket.waitForBytesWritten(kConnectMilliseconds);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kConnectMilliseconds);
    }
    return true;
}

SingleInstance::SingleInstance(std::function<void(const QStringList&)> onFiles,
                               std::function<void()> onEmpty)
    : onFiles_(std::move(onFiles)),
      onEmpty_(std::move(onEmpty)),
      server_(std::make_unique<QLocalServer>()) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket left by a run that crashed: nobody answered forwardToRunning, so it is stale.
    QLocalServer::removeServer(serverName());
    server_->listen(serverName());
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const {
    return server_->isListening();
}

void SingleInstance::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setParent(this);
        socket->setReadBufferSize(static_cast<qint64>(ForwardedPaths::kMaxMessageBytes) + 1);
        // Emptied for good once the peer sends more than a message may hold.
        auto received = std::make_shared<std::optional<QByteArray>>(QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [socket, received] {
            if (!*received) return;
            (*received)->append(socket->readAll());
            // More than a message may hold: not a start of this app.
            if (static_cast<std::size_t>((*received)->size()) > ForwardedPaths::kMaxMessageBytes) {
                received->reset();
                socket->abort();
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
            socket->deleteLater();
            if (!*received) return;
            QStringList files;
            for (const auto& path : ForwardedPaths::decode((*received)->toStdString())) {
                files << QString::fromStdString(path);
            }
            files = openableFiles(files);
            if (files.isEmpty()) {
                if (onEmpty_) onEmpty_();
            } else if (onFiles_) {
                onFiles_(files);
            }
        });
    }
}

}  // namespace veldrin
