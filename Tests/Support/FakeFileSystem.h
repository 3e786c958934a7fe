#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Platform/FileSystem.h"

namespace veldrin::test {

// Files kept in memory, by path; creation can be made to fail.
class FakeFileSystem : public FileSystem {
  public:
    std::string desktop = "/home/user/Desktop";
    std::string home = "/home/user";
    std::string appData = "/home/user/.local/share/Veldrin";
    bool failCreating = false;
    std::set<std::string> unreadable;  // paths of files and folders that cannot be read

    std::string desktopFolder() const override { return desktop; }
    std::string homeFolder() const override { return home; }
    std::string appDataFolder() const override { return appData; }

    // The files directly in `folder`; a folder exists while it holds a file.
    std::optional<std::vector<std::string>> fileNames(const std::string& folder) const override {
        if (unreadable.contains(folder)) return std::nullopt;
        std::vector<std::string> names;
        const std::string prefix = folder + "/";
        for (const auto& [path, text] : *contents_) {
            if (!path.starts_with(prefix)) continue;
            const std::string name = path.substr(prefix.size());
            if (name.find('/') == std::string::npos) names.push_back(name);
        }
        if (names.empty()) return std::nullopt;
        return names;
    }
    bool failCreatingFolders = false;
    bool failReplacing = false;

    // Files and folders directly in `folder`; a folder exists while it holds an entry or was
    // made with `createFolders`.
    std::optional<std::vector<std::string>> entryNames(const std::string& folder) const override {
        if (unreadable.contains(folder)) return std::nullopt;
        std::set<std::string> names;
        const std::string prefix = folder + "/";
        for (const auto& [path, text] : *contents_) {
            if (path.starts_with(prefix)) names.insert(firstComponent(path.substr(prefix.size())));
        }
        for (const auto& path : folders_) {
            if (path.starts_with(prefix)) names.insert(firstComponent(path.substr(prefix.size())));
        }
        if (names.empty() && !folders_.contains(folder)) return std::nullopt;
        return std::vector<std::string>(names.begin(), names.end());
    }
    std::optional<std::string> createFolders(const std::string& folder) override {
        if (failCreatingFolders) return "Permission denied";
        for (auto at = folder.find('/', 1); at != std::string::npos;
             at = folder.find('/', at + 1)) {
            folders_.insert(folder.substr(0, at));
        }
        folders_.insert(folder);
        return std::nullopt;
    }
    std::optional<std::string> replaceFile(const std::string& path,
                                           std::string_view text) override {
        if (failReplacing) return "No space left on device";
        (*contents_)[path] = std::string(text);
        return std::nullopt;
    }
    std::optional<std::string> removeFile(const std::string& path) override {
        if (contents_->erase(path) == 0) return "No such file or directory";
        return std::nullopt;
    }
    std::optional<std::string> removeFolder(const std::string& folder) override {
        const std::string prefix = folder + "/";
        std::erase_if(*contents_,
                      [&](const auto& entry) { return entry.first.starts_with(prefix); });
        std::erase_if(folders_, [&](const std::string& path) {
            return path == folder || path.starts_with(prefix);
        });
        return std::nullopt;
    }
    bool folderExists(const std::string& folder) const { return folders_.contains(folder); }

    std::optional<std::string> readTextFile(const std::string& path) const override {
        const auto found = contents_->find(path);
        if (found == contents_->end() || unreadable.contains(path)) return std::nullopt;
        return found->second;
    }
    // Puts a file with `text` at `path`, replacing one that is there.
    void write(const std::string& path, std::string text) { (*contents_)[path] = std::move(text); }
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
    static std::string firstComponent(const std::string& path) {
        return path.substr(0, path.find('/'));
    }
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
    std::set<std::string> folders_;
};

}  // namespace veldrin::test
