#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin::test {

// Files kept in memory, by path; creation can be made to fail.
class FakeFileSystem : public FileSystem {
  public:
    std::string desktop = "/home/user/Desktop";
    bool failCreating = false;

    std::string desktopFolder() const override { return desktop; }
    CreateResult createNewTextFile(const std::string& folder, const std::string& name) override {
        const std::string path = folder + "/" + name;
        if (failCreating) return CreateFailure::failed;
        if (contents_->contains(path)) return CreateFailure::alreadyExists;
        (*contents_)[path] = "";
        return std::unique_ptr<TextFile>(std::make_unique<File>(contents_, path));
    }

    bool exists(const std::string& path) const { return contents_->contains(path); }
    // The text of a file ("" when there is none).
    std::string contents(const std::string& path) const {
        const auto found = contents_->find(path);
        return found == contents_->end() ? "" : found->second;
    }

  private:
    using Store = std::map<std::string, std::string>;
    class File : public TextFile {
      public:
        File(std::shared_ptr<Store> store, std::string path)
            : store_(std::move(store)), path_(std::move(path)) {}
        bool append(std::string_view text) override {
            (*store_)[path_] += text;
            return true;
        }
        const std::string& path() const override { return path_; }

      private:
        std::shared_ptr<Store> store_;
        std::string path_;
    };
    std::shared_ptr<Store> contents_ = std::make_shared<Store>();
};

}  // namespace veldrin::test
