#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {

// Where opened shared files go once the app can import them.
class SharedFileImporting {
  public:
    virtual ~SharedFileImporting() = default;
    // A controller file (a bare device description included): asks and installs.
    virtual void importController(const SharedFile& file) = 0;
    // A setup file and the path it came from.
    virtual void importSetup(const SharedFile& file, const std::string& path) = 0;
    // The shared file remembered from before a restart, if any.
    virtual void importPending() = 0;
};

// Files the user opens with the app (from the file manager or a second start). Until the
// importer exists they are queued, and `importEarly` (3.0 s after start-up) takes them in
// order; later ones are imported at once. A file that cannot be read or used shows an alert
// naming it, then the next file is handled.
class OpenedFiles {
  public:
    // The file's bytes, or why it could not be read.
    using ReadFile =
        std::function<std::variant<std::string, SharedFile::ReadError>(const std::string& path)>;
    // An alert: message and informative text.
    using Alert = std::function<void(const std::string& message, const std::string& details)>;

    static constexpr const char* kUnusableMessage = "This isn't a file Veldrin can use";
    // Shared files are small documents; anything larger is not one.
    static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

    // `now` gives wall-clock seconds since 1970 (the creation date of a bare description).
    OpenedFiles(ReadFile read, Alert alert, std::function<double()> now);

    // Null until start-up has made the importer.
    void setImporter(SharedFileImporting* importer) { importer_ = importer; }

    void open(const std::vector<std::string>& paths);
    // Reads and decodes one file as every road in does: a file too large to be a shared file,
    // unreadable or not usable gives why.
    static SharedFile::ReadResult readShared(const ReadFile& read, const std::string& path,
                                             double now);
    // The files queued while launching, in order, then the pending import. Without an importer
    // the queue is kept.
    void importEarly();

    const std::vector<std::string>& queued() const { return openedEarly_; }

  private:
    void handle(const std::string& path);

    ReadFile read_;
    Alert alert_;
    std::function<double()> now_;
    SharedFileImporting* importer_ = nullptr;
    std::vector<std::string> openedEarly_;
};

}  // namespace veldrin
