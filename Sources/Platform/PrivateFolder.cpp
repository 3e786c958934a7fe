#include "Platform/PrivateFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace veldrin::PrivateFolder {

bool make(const std::string& folder) {
    if (folder.empty()) return false;
    const std::filesystem::path path(folder);
    if (::mkdir(path.c_str(), 0700) != 0 && errno == ENOENT && path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        ::mkdir(path.c_str(), 0700);
    }
    // Opened without following a link, so the checks and the mode are of the folder itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) &&
                      info.st_uid == ::getuid() && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ours;
}

std::string runtimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return (std::filesystem::path(runtime) / "Veldrin").string();
    std::error_code error;
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) temporary = "/tmp";
    return (temporary / ("veldrin-" + std::to_string(::getuid()))).string();
}

}  // namespace veldrin::PrivateFolder
