#include "Veldrin/UI/Models/Sharing/SharedImporter.h"

#include <exception>
#include <utility>

#include "Veldrin/UI/Models/Sharing/ExportOptionsModel.h"
#include "Veldrin/UI/Models/Sharing/HueMatchModel.h"
#include "Veldrin/UI/Models/Shell/AppRestart.h"
#include "VeldrinCore/Devices/DeviceManager.h"
#include "VeldrinCore/Devices/DeviceProfiles.h"
#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Engine/ControlEngine.h"
#include "VeldrinCore/Engine/EngineSetups.h"
#include "VeldrinCore/Platform/FileSystem.h"
#include "VeldrinCore/Platform/KeyValueStore.h"
#include "VeldrinCore/Sharing/SharedExporter.h"
#include "VeldrinCore/Sharing/SharedSetupImporter.h"

namespace veldrin {
namespace {

constexpr const char* kImporterOK = "OK";
constexpr const char* kImporterCancel = "Cancel";
constexpr const char* kCouldntAddIt = "Couldn't add it";

std::string inCurlyQuotes(const std::string& text) {
    return "\u201C" + text + "\u201D";
}

std::string importedFileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string importedFileFolder(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A Hue finder that finds nothing: every Hue control stays unmatched.
std::optional<std::string> findsNoHue(const SharedControl::Names&) {
    return std::nullopt;
}

}  // namespace

SharedImporter::SharedImporter(Dependencies dependencies) : deps_(std::move(dependencies)) {}

std::string SharedImporter::pendingPath() const {
    return deps_.files.appDataFolder() + "/" + kPendingFileName;
}

std::string SharedImporter::list(const std::vector<std::string>& items, bool all) {
    std::string text;
    const std::size_t shown = all ? items.size() : std::min(items.size(), kListedLines);
    for (std::size_t i = 0; i < shown; ++i) {
        if (!text.empty()) text += "\n";
        text += "\u2022 " + items[i];
    }
    if (shown < items.size()) {
        text += "\n\u2022 and " + std::to_string(items.size() - shown) + " more";
    }
    return text;
}

void SharedImporter::ok(const std::string& title, const std::string& text) {
    deps_.dialogs.alert({title, text, {kImporterOK}, false});
}

bool SharedImporter::fileExists(const std::string& path) const {
    const auto names = deps_.files.fileNames(importedFileFolder(path));
    if (!names) return false;
    const std::string name = importedFileName(path);
    return std::find(names->begin(), names->end(), name) != names->end();
}

// Opening a file: read, decode, route by kind; a file that can't be used says why.
void SharedImporter::open(const std::string& path) {
    openFile(path, false);
}

SharedImporter::Outcome SharedImporter::openFile(const std::string& path, bool isPending) {
    const auto decoded = OpenedFiles::readShared(deps_.read, path, deps_.now ? deps_.now() : 0);
    if (const auto* error = std::get_if<SharedFile::ReadError>(&decoded)) {
        ok(OpenedFiles::kUnusableMessage, importedFileName(path) + ": " + error->description);
        return Outcome::done;
    }
    const auto& file = std::get<SharedFile>(decoded);
    if (file.kind == SharedFile::Kind::setup) return importSetup(file, path, isPending);
    importController(file);
    return Outcome::done;
}

void SharedImporter::chooseAndImport() {
    if (auto path = deps_.dialogs.chooseFile(kOpenMessage)) open(*path);
}

// Only the fixed pending copy is ever read or deleted, whatever path the stored key names:
// the key is user data that anything could have written.
void SharedImporter::importPending() {
    const auto stored = deps_.defaults.stringValue(kPendingImportKey);
    if (!stored) return;
    deps_.defaults.remove(kPendingImportKey);
    const std::string path = pendingPath();
    if (*stored != path || !fileExists(path)) return;
    if (openFile(path, true) == Outcome::keepFile) return;
    deps_.files.removeFile(path);
}

std::optional<std::string> SharedImporter::install(const DeviceProfile& description) {
    try {
        deps_.descriptions.install(description);
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

void SharedImporter::relaunchApp() {
    if (auto failure = deps_.restart.relaunch()) ok("Couldn't restart Veldrin", *failure);
}

void SharedImporter::importController(const SharedFile& file) {
    if (!file.device) return;
    const std::string& name = file.controllerName;
    const bool known = deps_.descriptions.knownNames().contains(file.controller);
    const Alert offer =
        known ? Alert{"Replace your " + name + "?",
                      "Veldrin already knows the " + name +
                          ". This shared description replaces it (yours, or the built-in one), "
                          "then Veldrin restarts.",
                      {"Replace and Restart", kImporterCancel}}
              : Alert{"Add the " + name + "?",
                      "Veldrin adds the " + name + " to its controllers and restarts to use it.",
                      {"Add and Restart", kImporterCancel}};
    if (deps_.dialogs.alert(offer) != 0) return;
    if (auto failure = install(*file.device)) return ok(kCouldntAddIt, *failure);
    if (deps_.restart.canRestart()) return relaunchApp();
    ok("Restart Veldrin to use the " + name,
       "Its description is installed; Veldrin reads it when it starts again.");
}

void SharedImporter::importSetup(const SharedFile& file, const std::string& path) {
    importSetup(file, path, false);
}

SharedImporter::Outcome SharedImporter::importSetup(const SharedFile& file, const std::string& path,
                                                    bool isPending) {
    const std::string& name = file.controllerName;
    ControlEngine* engine = deps_.devices.engineNamed(file.controller);
    if (!engine && !file.device) {
        ok("This is for a " + name,
           "Veldrin doesn't know that controller, and the file doesn't describe it.");
        return Outcome::done;
    }
    if (!engine && isPending) {
        // The restart that was to make it known did not: the copy stays for the user, and no
        // second restart is offered.
        ok("Veldrin still doesn't know the " + name + ", so " +
               inCurlyQuotes(file.setupName.value_or("the setup")) + " wasn't added.",
           "The file is kept at " + path + ".");
        return Outcome::keepFile;
    }
    if (!engine) {
        offerToAddController(file, path);
        return Outcome::done;
    }
    addToEngine(*engine, file);
    return Outcome::done;
}

// The controller is new here: install it, keep a copy of the file for the next launch and
// restart.
void SharedImporter::offerToAddController(const SharedFile& file, const std::string& path) {
    const std::string& name = file.controllerName;
    const Alert offer{"Add the " + name + " and its controls?",
                      "Veldrin adds the " + name + " to its controllers and restarts, then adds " +
                          inCurlyQuotes(file.setupName.value_or("the setup")) +
                          " as a new setup on it.",
                      {"Add and Restart", kImporterCancel}};
    if (deps_.dialogs.alert(offer) != 0) return;
    if (auto failure = install(*file.device)) return ok(kCouldntAddIt, *failure);
    // Read before the earlier copy goes, in case this file is that copy.
    const auto bytes = deps_.read(path);
    if (const auto* error = std::get_if<SharedFile::ReadError>(&bytes)) {
        return ok(kCouldntAddIt, error->description);
    }
    const std::string pending = pendingPath();
    deps_.files.removeFile(pending);
    if (auto failure = deps_.files.createFolders(deps_.files.appDataFolder())) {
        return ok(kCouldntAddIt, *failure);
    }
    if (auto failure = deps_.files.replaceFile(pending, std::get<std::string>(bytes))) {
        return ok(kCouldntAddIt, *failure);
    }
    deps_.defaults.setString(kPendingImportKey, pending);
    if (deps_.restart.canRestart()) return relaunchApp();
    ok("Restart Veldrin to add " + inCurlyQuotes(file.setupName.value_or("the setup")),
       "The " + name + " is installed; Veldrin adds the setup when it starts again.");
}

void SharedImporter::addToEngine(ControlEngine& engine, const SharedFile& file) {
    const std::string setupName = file.setupName.value_or("Shared Setup");
    std::optional<HueMatchModel> matching;
    if (const auto resources =
            deps_.hueResources ? deps_.hueResources() : std::vector<HueResource>{};
        !resources.empty()) {
        matching = HueMatchModel::make(file, resources);
    }
    SharedSetupImporter::FindHue findHue = findsNoHue;
    if (matching) {
        if (deps_.dialogs.matchHueLights(*matching, "Match Hue Lights \u00B7 " + setupName) != 1) {
            return;
        }
        findHue = [&matching](const SharedControl::Names& names) { return matching->match(names); };
    }

    SharedSetupImporter importer(engine, deps_.sources);
    const SharedImportReview review = importer.review(file, findHue);
    std::string text = "It's added to the " + file.controllerName + " as a new setup, " +
                       inCurlyQuotes(setupName) + "; what your controls do now stays as it is.";
    if (!review.runs.empty()) {
        text += "\n\n\u26A0\uFE0F It runs things on this computer:\n" + list(review.runs, true);
    }
    if (!review.unmatched.empty()) {
        text += "\n\nNot found here (set these up after):\n" + list(review.unmatched);
    }
    if (!review.dropped.empty()) {
        text += "\n\nLeft out (they were the other computer's):\n" + list(review.dropped);
    }
    const Alert reviewAlert{"Add " + inCurlyQuotes(setupName) + "?",
                            text,
                            {"Add Setup", kImporterCancel},
                            !review.runs.empty()};
    if (deps_.dialogs.alert(reviewAlert) != 0) return;

    const auto id = importer.importSetup(file, findHue);
    if (!id) return;
    std::string added = "the setup";
    for (const DeviceSetup& setup : *engine.setups().setupList()) {
        if (setup.id == *id) added = setup.name;
    }
    const Alert switchOffer{"Added " + inCurlyQuotes(added),
                            "Switch to it now? (Settings \u203A Controllers \u203A " +
                                engine.layout().deviceName + " \u203A Setups switches back.)",
                            {"Switch Now", "Later"}};
    if (deps_.dialogs.alert(switchOffer) == 0) engine.setups().switchToSetup(*id);
}

void SharedImporter::exportSetup(ControlEngine& engine) {
    const SharedExporter exporter(engine, deps_.sources, deps_.appVersion);
    const auto resources = deps_.hueResources ? deps_.hueResources() : std::vector<HueResource>{};
    const SharedFile file =
        exporter.sharedSetup(exporter.suggestedSetupName(), SharedExporter::hueNames(resources));
    const SharedSetupImporter reviewer(engine, deps_.sources);
    ExportOptionsModel options(file, reviewer.review(file, findsNoHue));
    if (deps_.dialogs.exportOptions(options,
                                    "Export " + engine.layout().deviceName + " + Controls") != 1) {
        return;
    }
    save(file.applying(options.options(), deps_.sources.obsSceneNames()));
}

void SharedImporter::exportController(ControlEngine& engine) {
    const SharedExporter exporter(engine, deps_.sources, deps_.appVersion);
    if (auto file = exporter.sharedController()) save(*file);
}

void SharedImporter::save(const SharedFile& file) {
    const bool isSetup = file.kind == SharedFile::Kind::setup;
    const auto path = deps_.dialogs.chooseSaveFile(
        file.suggestedFileName(), isSetup ? kSaveSetupMessage : kSaveControllerMessage);
    if (!path) return;
    if (auto failure = deps_.files.replaceFile(*path, file.encoded())) {
        return ok("Couldn't save it", *failure);
    }
    deps_.dialogs.reveal(*path);
}

}  // namespace veldrin
