#pragma once

#include <QTemporaryDir>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

namespace veldrin::test {

// Points HOME and the XDG folders at a fresh temporary folder for the life of the object, and
// puts back what they were afterwards (unset ones unset again).
class TemporaryHome {
  public:
    static constexpr std::array<const char*, 4> kVariables = {"HOME", "XDG_CONFIG_HOME",
                                                              "XDG_DATA_HOME", "XDG_CACHE_HOME"};

    TemporaryHome() {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (const char* value = std::getenv(kVariables[i])) saved_[i] = value;
        }
        const std::string root = path();
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
    }
    ~TemporaryHome() {
        for (std::size_t i = 0; i < kVariables.size(); ++i) {
            if (saved_[i]) {
                ::setenv(kVariables[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVariables[i]);
            }
        }
    }
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    std::string path() const { return dir_.path().toStdString(); }

  private:
    QTemporaryDir dir_;
    std::array<std::optional<std::string>, kVariables.size()> saved_;
};

}  // namespace veldrin::test
