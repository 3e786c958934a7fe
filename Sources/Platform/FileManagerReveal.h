#pragma once

#include <QDBusConnection>
#include <functional>
#include <string>

namespace veldrin {

// Shows a file selected in the desktop's file manager through the file-manager interface on
// the session bus ("org.freedesktop.FileManager1", ShowItems). The call does not wait: when
// no file manager answers it, `otherwise` runs (the caller then opens the file's folder).
class FileManagerReveal {
  public:
    static constexpr const char* kService = "org.freedesktop.FileManager1";
    static constexpr const char* kPath = "/org/freedesktop/FileManager1";
    static constexpr const char* kInterface = "org.freedesktop.FileManager1";

    explicit FileManagerReveal(QDBusConnection bus = QDBusConnection::sessionBus())
        : bus_(std::move(bus)) {}

    void reveal(const std::string& path, std::function<void()> otherwise);

  private:
    QDBusConnection bus_;
};

}  // namespace veldrin
