#include "VeldrinCore/Sharing/SharedSetupResolver.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "VeldrinCore/Model/AppConfig.h"
#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {

namespace {

// U+201C and U+201D around a quoted name or command.
std::string inQuotes(const std::string& text) {
    return "\u201C" + text + "\u201D";
}

constexpr const char* kFromOtherSide = " (a scene or setup from the other computer)";

// What an action would do on this computer, after the name of what performs it ("long press
// runs the command “…”"); none for an action that runs, presses, opens and switches nothing.
std::optional<std::string> runsText(const GestureAction& action) {
    if (const auto* shortcut = std::get_if<GestureAction::RunShortcut>(&action.value)) {
        return "runs the shortcut " + inQuotes(shortcut->name);
    }
    if (std::holds_alternative<GestureAction::PressKeys>(action.value)) return "presses keys";
    if (const auto* app = std::get_if<GestureAction::OpenApp>(&action.value)) {
        return "opens " + app->bundleIdentifier;
    }
    if (const auto* command = std::get_if<GestureAction::RunCommand>(&action.value)) {
        return "runs the command " + inQuotes(command->command);
    }
    if (std::holds_alternative<GestureAction::SetOutputDevice>(action.value)) {
        return "switches the audio output";
    }
    return std::nullopt;
}

bool isCommand(const GestureAction& action) {
    return std::holds_alternative<GestureAction::RunCommand>(action.value);
}

bool belongsToOtherSide(const GestureAction& action) {
    return std::holds_alternative<GestureAction::RecallScene>(action.value) ||
           std::holds_alternative<GestureAction::SwitchSetup>(action.value);
}

}  // namespace

// The resolution of one control: rewrites its mapping and adds its review entries.
class SharedSetupResolver::Pass {
  public:
    Pass(const SharedSetupResolver& resolver, SharedControl& control, std::string place,
         SharedImportReview& review)
        : resolver_(resolver),
          control_(control),
          mapping_(control.mapping),
          place_(std::move(place)),
          review_(review) {}

    void run(const FindHue& findHue) {
        resolveKind(findHue);
        resolveNames();
        listStatus();
        resolveGestures();
        resolveWheelItems();
    }

  private:
    void add(std::vector<std::string>& list, const std::string& what) {
        list.push_back(place_ + ": " + what);
    }

    void addCommand(const std::string& what) {
        review_.commandRuns.push_back(review_.runs.size());
        add(review_.runs, what);
    }

    // A command control's fields and every command action are shell commands.
    void addRuns(const std::string& what, bool isCommand) {
        if (isCommand) {
            addCommand(what);
        } else {
            add(review_.runs, what);
        }
    }

    void resolveKind(const FindHue& findHue) {
        switch (mapping_.kind) {
            case TargetKind::uaConsole:
                return bindUAChannel();
            case TargetKind::keyboard:
                return add(review_.runs, "presses keys");
            case TargetKind::shortcut:
                return listShortcutsOrCommands("shortcut", /*listsEmpty=*/true);
            case TargetKind::command:
                return listShortcutsOrCommands("command", /*listsEmpty=*/false);
            case TargetKind::hueLight:
                return bindHue(findHue);
            case TargetKind::app:
                if (mapping_.appSetup || mapping_.appScene) {
                    add(review_.dropped, "a setup or scene from the other computer");
                    mapping_.appSetup.reset();
                    mapping_.appScene.reset();
                }
                return;
            default:
                return;
        }
    }

    void bindUAChannel() {
        const std::string* name = SharedControl::name(control_.names, SharedControl::kUA);
        if (!name) return;
        const auto& channels = resolver_.uaChannels_;
        const auto channel = std::find_if(channels.begin(), channels.end(),
                                          [&](const UAChannel& c) { return c.name == *name; });
        if (channel != channels.end()) {
            mapping_.parameter = channel->path;
        } else if (!channels.empty()) {
            add(review_.unmatched, "UA Console channel " + inQuotes(*name));
        }
    }

    void bindHue(const FindHue& findHue) {
        const std::string* name = SharedControl::name(control_.names, SharedControl::kHue);
        if (!name) return;
        if (auto id = findHue ? findHue(*control_.names) : std::nullopt) {
            mapping_.parameter = std::move(*id);
        } else {
            // The stored id is the other bridge's: here it would drive an unrelated light.
            mapping_.parameter.clear();
            add(review_.unmatched, "Hue " + inQuotes(*name));
        }
    }

    // The press, turn and status of a shortcut or command control, each on its own entry.
    void listShortcutsOrCommands(const std::string& what, bool listsEmpty) {
        const std::pair<const char*, const std::string*> fields[] = {
            {"press", &mapping_.parameter},
            {"turn", &mapping_.turnShortcut},
            {"status", &mapping_.statusShortcut},
        };
        bool listed = false;
        for (const auto& [field, value] : fields) {
            if (value->empty()) continue;
            addRuns(std::string(field) + " runs the " + what + " " + inQuotes(*value),
                    mapping_.kind == TargetKind::command);
            listed = true;
        }
        // A shortcut control is listed even with no shortcut named: it is there to run shortcuts.
        if (!listed && listsEmpty) add(review_.runs, "runs the " + what + " " + inQuotes(""));
    }

    void resolveNames() {
        if (!control_.names || control_.names->empty()) return;
        const std::string* obsGeneric =
            SharedControl::name(control_.names, SharedControl::kOBSGeneric);
        if (obsGeneric && *obsGeneric == SharedControl::kYes) bindOBSScenes();
        const std::string* leftOut =
            SharedControl::name(control_.names, SharedControl::kCommandLeftOut);
        if (leftOut && *leftOut == SharedControl::kYes) {
            add(review_.dropped, "its command (left out by whoever shared it)");
        }
    }

    void bindOBSScenes() {
        if (!mapping_.obsScene.empty()) {
            if (auto scene = sceneOfGenericName(mapping_.obsScene)) {
                mapping_.obsScene = *scene;
            } else {
                add(review_.unmatched, "OBS " + inQuotes(mapping_.obsScene));
            }
        }
        for (const std::string* field : {&mapping_.obsInput, &mapping_.obsItem}) {
            if (!field->empty()) add(review_.unmatched, "OBS " + inQuotes(*field));
        }
        for (GestureAction* action : actions()) {
            auto* scene = std::get_if<GestureAction::ObsScene>(&action->value);
            if (!scene) continue;
            if (auto name = sceneOfGenericName(scene->sceneName)) scene->sceneName = *name;
        }
    }

    // The scene a generic name "Scene <n>" stands for: the nth of OBS's scenes here.
    std::optional<std::string> sceneOfGenericName(const std::string& name) const {
        static constexpr std::string_view prefix = "Scene ";
        if (!name.starts_with(prefix) || name.size() == prefix.size()) return std::nullopt;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        std::size_t n = 0;
        const auto [end, error] = std::from_chars(first, last, n);
        const auto& scenes = resolver_.obsScenes_;
        if (error != std::errc() || end != last || n < 1 || n > scenes.size()) return std::nullopt;
        return scenes[n - 1];
    }

    // A status shortcut of a control that is neither a shortcut nor a command control (those
    // list theirs with their press and turn).
    void listStatus() {
        if (mapping_.kind == TargetKind::shortcut || mapping_.kind == TargetKind::command) return;
        if (mapping_.statusShortcut.empty()) return;
        add(review_.runs, "status runs the shortcut " + inQuotes(mapping_.statusShortcut));
    }

    void resolveGestures() {
        const std::pair<const char*, GestureAction*> gestures[] = {
            {"press", &mapping_.pressAction},
            {"long press", &mapping_.longPress},
            {"double press", &mapping_.doublePress},
        };
        for (const auto& [name, action] : gestures) {
            if (belongsToOtherSide(*action)) {
                add(review_.dropped, name + std::string(kFromOtherSide));
                *action = GestureAction::none();
            } else if (auto runs = runsText(*action)) {
                addRuns(name + (" " + *runs), isCommand(*action));
            }
        }
    }

    void resolveWheelItems() {
        for (const GestureAction& item : mapping_.wheelItems) {
            if (belongsToOtherSide(item)) {
                add(review_.dropped, "wheel item" + std::string(kFromOtherSide));
            } else if (auto runs = runsText(item)) {
                addRuns("wheel item " + *runs, isCommand(item));
            }
        }
        std::erase_if(mapping_.wheelItems, belongsToOtherSide);
    }

    std::vector<GestureAction*> actions() {
        std::vector<GestureAction*> all{&mapping_.pressAction, &mapping_.longPress,
                                        &mapping_.doublePress};
        for (GestureAction& item : mapping_.wheelItems) all.push_back(&item);
        return all;
    }

    const SharedSetupResolver& resolver_;
    SharedControl& control_;
    EncoderMapping& mapping_;
    std::string place_;
    SharedImportReview& review_;
};

SharedSetupResolver::SharedSetupResolver(ControllerLayout layout, std::vector<UAChannel> uaChannels,
                                         std::vector<std::string> obsScenes)
    : layout_(std::move(layout)),
      uaChannels_(std::move(uaChannels)),
      obsScenes_(std::move(obsScenes)) {}

SharedSetupResolver::Result SharedSetupResolver::resolve(const SharedFile& file,
                                                         const FindHue& findHue) const {
    Result result;
    if (!file.controls) return result;
    for (const SharedControl& shared : *file.controls) {
        if (shared.bank < 0 || shared.bank >= layout_.bankCount || shared.control < 0 ||
            shared.control >= layout_.controlsPerBank) {
            continue;
        }
        const auto bank = static_cast<int>(shared.bank);
        const auto control = static_cast<int>(shared.control);
        const auto slot = static_cast<int>(AppConfig::slot(bank, control));
        if (!AppConfig::isSlot(slot)) continue;
        SharedControl resolved = shared;
        Pass(*this, resolved, placeText(file, shared, slot), result.review).run(findHue);
        result.controls.push_back(std::move(resolved));
    }
    return result;
}

std::string SharedSetupResolver::placeText(const SharedFile& file, const SharedControl& control,
                                           int slot) const {
    std::string bank;
    if (file.bankNames && control.bank >= 0 &&
        static_cast<std::size_t>(control.bank) < file.bankNames->size()) {
        bank = (*file.bankNames)[static_cast<std::size_t>(control.bank)];
    }
    if (bank.empty()) bank = "Bank " + std::to_string(control.bank + 1);
    std::string place = bank + " \u00B7 " + layout_.controlName(slot);
    if (control.isShiftLayer) place += " (Shift)";
    return place;
}

}  // namespace veldrin
