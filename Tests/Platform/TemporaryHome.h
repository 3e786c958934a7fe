#pragma once

#include <QTemporaryDir>
#include <cstdlib>
#include <string>

namespace veldrin::test {

// Points HOME and the XDG folders at a fresh temporary folder for the life of the object.
class TemporaryHome {
  public:
    TemporaryHome() {
        const std::string root = path();
        ::setenv("HOME", root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    }
    std::string path() const { return dir_.path().toStdString(); }

  private:
    QTemporaryDir dir_;
};

}  // namespace veldrin::test
