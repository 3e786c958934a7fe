#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLocalServer;

namespace veldrin {

// Keeps one Veldrin running per user. The first start listens on a local socket in
// $XDG_RUNTIME_DIR (user-only access); a later start hands it the files it was asked to open
// (or nothing, which shows the panel) and exits.
class SingleInstance : public QObject {
    Q_OBJECT
  public:
    // The files a start was given that exist as regular files, as absolute paths.
    static QStringList openableFiles(const QStringList& arguments);

    // Sends `files` to a running instance; true when one took them.
    static bool forwardToRunning(const QStringList& files);

    // Listens for later starts. `onFiles` gets the forwarded files that exist as regular files;
    // `onEmpty` runs for a start without any.
    SingleInstance(std::function<void(const QStringList&)> onFiles, std::function<void()> onEmpty);
    ~SingleInstance() override;

    bool isListening() const;

  private:
    static QString serverName();
    void accept();

    std::function<void(const QStringList&)> onFiles_;
    std::function<void()> onEmpty_;
    std::unique_ptr<QLocalServer> server_;
};

}  // namespace veldrin
