#include "VeldrinCore/Targets/Local/ShortcutLibrary.h"

#include <algorithm>
#include <utility>

#include "VeldrinCore/Foundation/Text.h"

namespace veldrin {

struct ShortcutLibrary::Load {
    std::vector<std::string> folderNames;
    std::size_t nextFolder = 0;
    std::vector<Folder> folders;
    std::optional<std::vector<std::string>> unfiled;
    bool toolStarted = true;
};

ShortcutLibrary::ShortcutLibrary(ProcessRunner& processes, std::string toolPath, std::string locale)
    : processes_(processes),
      toolPath_(std::move(toolPath)),
      locale_(std::move(locale)),
      lifetime_(std::make_shared<ShortcutLibrary*>(this)) {}

ShortcutLibrary::~ShortcutLibrary() = default;

void ShortcutLibrary::load(bool force) {
    if (*isLoading || (!force && *hasLoaded)) return;
    isLoading = true;
    auto load = std::make_shared<Load>();
    list({"--folders"}, [this, load](auto names, bool) {
        load->folderNames = names.value_or(std::vector<std::string>{});
        list({"--folder-name", "none"}, [this, load](auto unfiledNames, bool started) {
            load->unfiled = std::move(unfiledNames);
            load->toolStarted = started;
            listNextFolder(load);
        });
    });
}

void ShortcutLibrary::listNextFolder(std::shared_ptr<Load> load) {
    if (load->nextFolder == load->folderNames.size()) {
        finish(*load);
        return;
    }
    const std::string name = load->folderNames[load->nextFolder++];
    list({"--folder-name", name}, [this, load, name](auto names, bool) {
        if (names && !names->empty()) load->folders.push_back({name, std::move(*names)});
        listNextFolder(load);
    });
}

void ShortcutLibrary::finish(const Load& load) {
    if (load.unfiled) {
        auto names = *load.unfiled;
        std::stable_sort(names.begin(), names.end(), [&](const auto& a, const auto& b) {
            return text::localizedStandardCompare(a, b, locale_) < 0;
        });
        unfiled = std::move(names);
        folders = load.folders;
        error = std::nullopt;
    } else {
        error = std::string(load.toolStarted ? kReadFailure : kNotAvailable);
    }
    isLoading = false;
    hasLoaded = true;
}

void ShortcutLibrary::list(std::vector<std::string> arguments, Listed listed) {
    ProcessRequest request;
    request.arguments = {toolPath_, "list"};
    request.arguments.insert(request.arguments.end(), arguments.begin(), arguments.end());
    request.timeLimitSeconds = kListingTimeLimit;
    listing_ = processes_.run(std::move(request),
                              [weak = std::weak_ptr(lifetime_),
                               listed = std::move(listed)](const ProcessOutcome& outcome) {
                                  if (!weak.lock()) return;
                                  if (std::holds_alternative<TransportError>(outcome)) {
                                      listed(std::nullopt, false);
                                      return;
                                  }
                                  const auto& result = std::get<ProcessResult>(outcome);
                                  if (result.exitCode != 0 || result.stoppedAtTimeLimit) {
                                      listed(std::nullopt, true);
                                      return;
                                  }
                                  listed(lines(result.standardOutput), true);
                              });
}

std::set<std::string> ShortcutLibrary::allNames() const {
    std::set<std::string> names(unfiled->begin(), unfiled->end());
    for (const auto& folder : *folders)
        names.insert(folder.shortcuts.begin(), folder.shortcuts.end());
    return names;
}

std::vector<std::string> ShortcutLibrary::lines(std::string_view output) {
    const std::string text = text::repairedUtf8(output);
    std::vector<std::string> result;
    std::string line;
    auto endLine = [&] {
        if (!line.empty()) result.push_back(std::move(line));
        line.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest(text.data() + i, text.size() - i);
        std::size_t length = 0;
        const char c = rest.front();
        if (c == '\n' || c == '\v' || c == '\f' || c == '\r') {
            length = 1;
        } else if (rest.starts_with("\u0085")) {
            length = 2;
        } else if (rest.starts_with("\u2028") || rest.starts_with("\u2029")) {
            length = 3;
        }
        if (length == 0) {
            line += c;
            ++i;
        } else {
            endLine();
            i += length;  // "\r\n" ends one line: the empty line between is dropped anyway
        }
    }
    endLine();
    return result;
}

}  // namespace veldrin
