#include "Platform/LinuxWorkspace.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace veldrin {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> defaultFolders() {
    std::vector<std::string> folders;
    for (const auto& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        folders.push_back(folder.toStdString());
    }
    return folders;
}

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The [Desktop Entry] group of a desktop file; none for a file that isn't a shown application.
std::optional<LinuxWorkspace::Entry> readEntry(const fs::path& path, std::string identifier) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::map<std::string, std::string> keys;
    std::string line;
    bool inGroup = false;
    while (std::getline(file, line)) {
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inGroup || equals == std::string::npos) continue;
        auto key = line.substr(0, equals);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        auto value = line.substr(equals + 1);
        while (!value.empty() && value.front() == ' ') value.erase(value.begin());
        keys.emplace(key, value);  // the first of a key counts
    }
    auto value = [&](const char* key) {
        const auto found = keys.find(key);
        return found == keys.end() ? std::string() : found->second;
    };
    if (value("Type") != "Application" || value("Hidden") == "true") return std::nullopt;
    LinuxWorkspace::Entry entry;
    entry.identifier = std::move(identifier);
    entry.name = value("Name");
    entry.arguments = LinuxWorkspace::execArguments(value("Exec"));
    entry.windowClass = lowercased(value("StartupWMClass"));
    entry.icon = value("Icon");
    entry.isListed = value("NoDisplay") != "true";
    if (entry.name.empty() || entry.arguments.empty()) return std::nullopt;
    return entry;
}

std::vector<std::string> readCommandLine(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(stream, argument, '\0')) arguments.push_back(argument);
    return arguments;
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(std::vector<std::string> applicationFolders, std::string procFolder,
                               int pollMilliseconds)
    : folders_(applicationFolders.empty() ? defaultFolders() : std::move(applicationFolders)),
      procFolder_(std::move(procFolder)) {
    readEntries();
    for (const auto& [identifier, pids] : scanProcesses()) running_.push_back(identifier);
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(pollMilliseconds);
}

void LinuxWorkspace::readEntries() {
    entries_.clear();
    // Earlier folders win: the user's own entries come first in the XDG order.
    for (const auto& folder : folders_) {
        std::error_code error;
        for (const auto& item : fs::recursive_directory_iterator(folder, error)) {
            if (item.path().extension() != ".desktop") continue;
            // Entries in subfolders get ids with "-" for each "/", as the XDG rules say.
            std::string identifier = fs::relative(item.path(), folder, error).string();
            std::replace(identifier.begin(), identifier.end(), '/', '-');
            if (entries_.contains(identifier)) continue;
            if (auto entry = readEntry(item.path(), identifier))
                entries_.emplace(identifier, *entry);
        }
    }
}

std::vector<std::pair<std::string, std::vector<int>>> LinuxWorkspace::scanProcesses() const {
    std::map<std::string, std::string> byProgram;  // program base name or window class → id
    for (const auto& [identifier, entry] : entries_) {
        byProgram.emplace(baseName(entry.arguments.front()), identifier);
        if (!entry.windowClass.empty()) byProgram.emplace(entry.windowClass, identifier);
    }
    std::vector<int> pids;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(procFolder_, error)) {
        const auto name = item.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        struct stat info {};
        // Only the user's own processes are their applications.
        if (::stat(item.path().c_str(), &info) != 0 || info.st_uid != ::getuid()) continue;
        pids.push_back(std::stoi(name));
    }
    std::sort(pids.begin(), pids.end());
    std::vector<std::pair<std::string, std::vector<int>>> running;
    for (int pid : pids) {
        const auto arguments =
            readCommandLine(fs::path(procFolder_) / std::to_string(pid) / "cmdline");
        if (arguments.empty()) continue;
        const auto found = byProgram.find(baseName(arguments.front()));
        if (found == byProgram.end()) continue;
        auto existing = std::find_if(running.begin(), running.end(),
                                     [&](const auto& app) { return app.first == found->second; });
        if (existing == running.end()) {
            running.push_back({found->second, {pid}});
        } else {
            existing->second.push_back(pid);
        }
    }
    return running;
}

void LinuxWorkspace::poll() {
    readEntries();
    std::vector<std::string> now;
    for (const auto& [identifier, pids] : scanProcesses()) now.push_back(identifier);
    const auto before = std::exchange(running_, now);
    for (const auto& identifier : now) {
        if (std::find(before.begin(), before.end(), identifier) == before.end()) {
            applicationLaunched.notify(identifier);
        }
    }
    for (const auto& identifier : before) {
        if (std::find(now.begin(), now.end(), identifier) == now.end()) {
            applicationQuit.notify(identifier);
        }
    }
}

std::vector<int> LinuxWorkspace::processIds(const std::string& identifier) const {
    for (const auto& [entry, pids] : scanProcesses()) {
        if (entry == identifier || entry == identifier + ".desktop") return pids;
    }
    return {};
}

void LinuxWorkspace::setAlias(const std::string& identifier, std::string program) {
    if (program.empty()) {
        aliases_.erase(identifier);
    } else {
        aliases_[identifier] = std::move(program);
    }
}

const LinuxWorkspace::Entry* LinuxWorkspace::entry(const std::string& identifier) const {
    if (const auto found = entries_.find(identifier); found != entries_.end()) {
        return &found->second;
    }
    const auto alias = aliases_.find(identifier);
    if (alias == aliases_.end()) return nullptr;
    const std::string program = lowercased(alias->second);
    for (const auto& [id, candidate] : entries_) {
        // "org.gnome.Rhythmbox3.desktop" runs "rhythmbox": the Exec program is the surest name.
        const std::string stem = lowercased(id.substr(0, id.size() - std::strlen(".desktop")));
        if (stem == program || lowercased(baseName(candidate.arguments.front())) == program ||
            candidate.windowClass == program) {
            return &candidate;
        }
    }
    return nullptr;
}

std::optional<std::string> LinuxWorkspace::applicationName(const std::string& identifier) const {
    const Entry* found = entry(identifier);
    if (found == nullptr) return std::nullopt;
    return found->name;
}

std::optional<std::string> LinuxWorkspace::applicationIcon(const std::string& identifier) const {
    const Entry* found = entry(identifier);
    if (found == nullptr || found->icon.empty()) return std::nullopt;
    return found->icon;
}

std::vector<Workspace::InstalledApplication> LinuxWorkspace::installedApplications() const {
    std::vector<InstalledApplication> apps;
    for (const auto& [identifier, entry] : entries_) {
        if (entry.isListed) apps.push_back({identifier, entry.name, entry.icon});
    }
    return apps;
}

std::vector<Workspace::RunningApplication> LinuxWorkspace::runningApplications() const {
    std::vector<RunningApplication> apps;
    for (const auto& identifier : running_) {
        apps.push_back({identifier, applicationName(identifier).value_or(identifier), false});
    }
    return apps;
}

std::optional<Workspace::RunningApplication> LinuxWorkspace::frontmostApplication() const {
    // The focused window's application isn't known without the window manager's help.
    return std::nullopt;
}

void LinuxWorkspace::open(const std::string& identifier,
                          std::function<void(bool opened)> completion) {
    bool opened = std::find(running_.begin(), running_.end(), identifier) != running_.end();
    const auto found = entries_.find(identifier);
    if (!opened && found != entries_.end()) {
        const auto& arguments = found->second.arguments;
        QStringList rest;
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            rest << QString::fromStdString(arguments[i]);
        }
        opened = QProcess::startDetached(QString::fromStdString(arguments.front()), rest);
    }
    QTimer::singleShot(0, [completion = std::move(completion), opened] { completion(opened); });
}

void LinuxWorkspace::activate(const std::string&) {
    // Raising another application's window needs the window manager; nothing is done.
}

void LinuxWorkspace::hide(const std::string&) {
    // Hiding needs the window manager too; nothing is done.
}

void LinuxWorkspace::quit(const std::string& identifier) {
    for (const auto& [id, pids] : scanProcesses()) {
        if (id != identifier) continue;
        for (int pid : pids) ::kill(pid, SIGTERM);
    }
}

std::vector<std::string> LinuxWorkspace::execArguments(const std::string& exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    bool dropped = false;  // the argument was a field code alone
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (inArgument && !(dropped && current.empty())) arguments.push_back(current);
            current.clear();
            inArgument = dropped = false;
            continue;
        }
        inArgument = true;
        if (c == '"') {
            quoted = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            const char code = exec[++i];
            if (code == '%') {
                current += '%';
            } else {
                dropped = true;
            }
        } else if (c == '\\' && i + 1 < exec.size()) {
            current += exec[++i];
        } else {
            current += c;
        }
    }
    if (quoted) return {};
    if (inArgument && !(dropped && current.empty())) arguments.push_back(current);
    return arguments;
}

}  // namespace veldrin
