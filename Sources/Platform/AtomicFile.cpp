#include "Platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <filesystem>

namespace veldrin::AtomicFile {

bool write(const std::string& path, std::string_view contents,
           const std::function<bool()>& beforeRename) {
    makePrivateFolder(std::filesystem::path(path).parent_path().string());
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());  // created 0600
    if (fd < 0) return false;
    bool ok = writeAll(fd, contents) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok && beforeRename && !beforeRename()) return false;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error;
        return false;
    }
    return true;
}

bool writeAll(int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool makePrivateFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return ::chmod(folder.c_str(), 0700) == 0;
}

bool syncFolder(int folderFD) {
    return folderFD >= 0 && ::fsync(folderFD) == 0;
}

}  // namespace veldrin::AtomicFile
