#include "Veldrin/UI/Models/Shell/OpenedFiles.h"

namespace veldrin {
namespace {

// The last path component, as the alert names the file.
std::string fileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OpenedFiles::OpenedFiles(ReadFile read, Alert alert, std::function<double()> now)
    : read_(std::move(read)), alert_(std::move(alert)), now_(std::move(now)) {}

void OpenedFiles::open(const std::vector<std::string>& paths) {
    if (!importer_) {
        openedEarly_.insert(openedEarly_.end(), paths.begin(), paths.end());
        return;
    }
    for (const auto& path : paths) handle(path);
}

void OpenedFiles::importEarly() {
    if (!importer_) return;
    // Taken first, so a file opened while one is being imported is not handled twice.
    const std::vector<std::string> paths = std::move(openedEarly_);
    openedEarly_.clear();
    for (const auto& path : paths) handle(path);
    importer_->importPending();
}

SharedFile::ReadResult OpenedFiles::readShared(const ReadFile& read, const std::string& path,
                                               double now) {
    auto bytes = read(path);
    if (auto* error = std::get_if<SharedFile::ReadError>(&bytes)) return *error;
    if (std::get<std::string>(bytes).size() > kMaxFileBytes) {
        return SharedFile::ReadError{"The file is too large to be a shared file."};
    }
    return SharedFile::decode(std::get<std::string>(bytes), now);
}

void OpenedFiles::handle(const std::string& path) {
    const SharedFile::ReadResult decoded = readShared(read_, path, now_());
    if (auto* error = std::get_if<SharedFile::ReadError>(&decoded)) {
        alert_(kUnusableMessage, fileName(path) + ": " + error->description);
        return;
    }
    const auto& file = std::get<SharedFile>(decoded);
    if (file.kind == SharedFile::Kind::setup) {
        importer_->importSetup(file, path);
    } else {
        importer_->importController(file);
    }
}

}  // namespace veldrin
