#include "Platform/LocalFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace veldrin {

namespace {

std::string userHome() {
    const char* home = std::getenv("HOME");
    return home && *home ? home : ".";
}

// The value of `XDG_DESKTOP_DIR="..."` with "$HOME" expanded, as the user-dirs file writes it.
std::string desktopFromUserDirs(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    const std::string prefix = "XDG_DESKTOP_DIR=";
    while (std::getline(file, line)) {
        if (!line.starts_with(prefix)) continue;
        std::string value = line.substr(prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            value = value.substr(1, value.size() - 2);
        }
        if (value.starts_with("$HOME")) value = userHome() + value.substr(5);
        if (value.starts_with("/")) return value;
    }
    return "";
}

// Writes all of `text` to `fd`; false (with errno set) when a write fails.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

class LocalTextFile : public TextFile {
  public:
    LocalTextFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~LocalTextFile() override { ::close(fd_); }

    bool append(std::string_view text) override {
        while (!text.empty()) {
            const ssize_t written = ::write(fd_, text.data(), text.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            text.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }
    const std::string& path() const override { return path_; }

  private:
    int fd_;
    std::string path_;
};

}  // namespace

std::string LocalFileSystem::desktopFolder() const {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder =
        config && *config == '/' ? std::string(config) : homeFolder() + "/.config";
    std::string desktop = desktopFromUserDirs(configFolder + "/user-dirs.dirs");
    return desktop.empty() ? homeFolder() + "/Desktop" : desktop;
}

FileSystem::CreateResult LocalFileSystem::createNewTextFile(const std::string& folder,
                                                            const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return CreateFailure::failed;
    }
    const std::string path = folder + "/" + name;
    // O_EXCL: an existing file is never replaced.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return errno == EEXIST ? CreateFailure::alreadyExists : CreateFailure::failed;
    return std::unique_ptr<TextFile>(std::make_unique<LocalTextFile>(fd, path));
}

std::string LocalFileSystem::homeFolder() const {
    return userHome();
}

std::string LocalFileSystem::appDataFolder() const {
    const char* data = std::getenv("XDG_DATA_HOME");
    const std::string dataHome =
        data && *data == '/' ? std::string(data) : userHome() + "/.local/share";
    return dataHome + "/Veldrin";
}

std::optional<std::vector<std::string>> LocalFileSystem::fileNames(
    const std::string& folder) const {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : entries) {
        if (entry.is_regular_file(error)) names.push_back(entry.path().filename().string());
    }
    return names;
}

std::optional<std::vector<std::string>> LocalFileSystem::entryNames(
    const std::string& folder) const {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.path().filename().string());
    return names;
}

std::optional<std::string> LocalFileSystem::createFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return error.message();
    if (!std::filesystem::is_directory(folder, error)) return "Not a folder: " + folder;
    return std::nullopt;
}

std::optional<std::string> LocalFileSystem::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return std::generic_category().message(errno);
    return std::nullopt;
}

std::optional<std::string> LocalFileSystem::removeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    if (error) return error.message();
    return std::nullopt;
}

std::optional<std::string> LocalFileSystem::replaceFile(const std::string& path,
                                                        std::string_view contents) {
    const std::filesystem::path target(path);
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return std::generic_category().message(errno);
    bool ok = true;
    while (ok && !contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        ok = written > 0;
        if (ok) contents.remove_prefix(static_cast<std::size_t>(written));
    }
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    const int failure = ok ? 0 : errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = failure ? failure : errno;
        ::unlink(temporary.c_str());
        return std::generic_category().message(reason);
    }
    return std::nullopt;
}

std::optional<FileSystem::WriteFailure> LocalFileSystem::writeNewFile(const std::string& folder,
                                                                      const std::string& name,
                                                                      std::string_view contents) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
        return WriteFailure{CreateFailure::failed, "Not a file name: " + name};
    }
    const std::string path = folder + "/" + name;
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return WriteFailure{CreateFailure::failed, std::generic_category().message(errno)};
    int failure = writeAll(fd, contents) && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::link(temporary.c_str(), path.c_str()) != 0) {
        failure = errno;
        // File systems without hard links: a rename that refuses to replace.
        if (failure == EPERM || failure == ENOTSUP || failure == EOPNOTSUPP) {
            if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(),
                            RENAME_NOREPLACE) == 0) {
                return std::nullopt;
            }
            failure = errno;
        }
    }
    ::unlink(temporary.c_str());
    if (failure == 0) return std::nullopt;
    return WriteFailure{failure == EEXIST ? CreateFailure::alreadyExists : CreateFailure::failed,
                        std::generic_category().message(failure)};
}

std::optional<std::string> LocalFileSystem::readTextFile(const std::string& path) const {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) return std::nullopt;
    return text.str();
}

}  // namespace veldrin
