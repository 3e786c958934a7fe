#include "VeldrinCore/Engine/ResolvedServices.h"

#include "VeldrinCore/Engine/AutoMapSources.h"
#include "VeldrinCore/Foundation/ClockSeededRandom.h"
#include "VeldrinCore/Platform/Workspace.h"
#include "VeldrinCore/Targets/Local/AppSwitcher.h"
#include "VeldrinCore/Targets/Local/AudioOutputs.h"
#include "VeldrinCore/Targets/Local/KeySender.h"
#include "VeldrinCore/Targets/Local/ShortcutRunner.h"
#include "VeldrinCore/Targets/OBS/OBSScenes.h"

namespace veldrin {

namespace {

// Every run fails at once, with no message of its own.
class NullShortcutRunner final : public ShortcutRunner {
  public:
    void runCommand(const std::string&, const std::map<std::string, std::string>&, double,
                    Completion completion) override {
        completion(RunError{});
    }
    void run(const std::string&, const std::vector<std::uint8_t>&, double,
             Completion completion) override {
        completion(RunError{});
    }
};

// No application is installed, runs or opens.
class NullWorkspace final : public Workspace {
  public:
    std::optional<std::string> applicationName(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<std::string> applicationIcon(const std::string&) const override {
        return std::nullopt;
    }
    std::vector<InstalledApplication> installedApplications() const override { return {}; }
    std::vector<RunningApplication> runningApplications() const override { return {}; }
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    void open(const std::string&, std::function<void(bool)> completion) override {
        completion(false);
    }
    void activate(const std::string&) override {}
    void hide(const std::string&) override {}
    void quit(const std::string&) override {}
};

// A switcher that never opens.
class NullAppSwitcher final : public AppSwitcher {
  public:
    bool isOpen() const override { return false; }
    void open() override {}
    void step(bool) override {}
    void close(bool) override {}
};

// Posts nothing; the engine reports key actions as not available.
class NullKeySender final : public KeySender {
  public:
    bool isTrusted() const override { return false; }
    void post(const KeyAction&) override {}
};

// No output at all.
class NullAudioOutputs final : public AudioOutputs {
  public:
    std::vector<Output> outputs(bool) const override { return {}; }
    std::optional<std::string> currentOutputUID() const override { return std::nullopt; }
    std::optional<std::string> setOutput(const std::string&) override { return std::nullopt; }
};

// An OBS that is not connected.
class NullOBSScenes final : public OBSScenes {
  public:
    bool isConnected() const override { return false; }
    std::vector<std::string> scenes() const override { return {}; }
    std::optional<std::string> currentScene() const override { return std::nullopt; }
    void setCurrentProgramScene(const std::string&) override {}
};

// Nothing to offer.
class NullAutoMapSources final : public AutoMapSources {
  public:
    std::vector<UAChannel> uaChannels() const override { return {}; }
    std::vector<HueResourceChoice> hueResources() const override { return {}; }
    std::vector<std::string> obsSceneNames() const override { return {}; }
};

// The given service, or a null object kept in `own`.
template <typename Interface, typename Null>
Interface* given(Interface* service, std::unique_ptr<Interface>& own) {
    if (service) return service;
    own = std::make_unique<Null>();
    return own.get();
}

}  // namespace

ResolvedServices::ResolvedServices(const EngineServices& services)
    : shortcuts_(given<ShortcutRunner, NullShortcutRunner>(services.shortcuts, ownShortcuts_)),
      workspace_(given<Workspace, NullWorkspace>(services.workspace, ownWorkspace_)),
      appSwitcher_(given<AppSwitcher, NullAppSwitcher>(services.appSwitcher, ownAppSwitcher_)),
      keys_(given<KeySender, NullKeySender>(services.keys, ownKeys_)),
      audioOutputs_(given<AudioOutputs, NullAudioOutputs>(services.audioOutputs, ownAudioOutputs_)),
      obsScenes_(given<OBSScenes, NullOBSScenes>(services.obsScenes, ownOBSScenes_)),
      autoMapSources_(
          given<AutoMapSources, NullAutoMapSources>(services.autoMapSources, ownAutoMapSources_)),
      random_(services.random),
      hasDesktop_(services.workspace != nullptr),
      hasKeys_(services.keys != nullptr) {
    if (!random_) {
        ownRandom_ = std::make_unique<ClockSeededRandom>(services.clock);
        random_ = ownRandom_.get();
    }
}

ResolvedServices::~ResolvedServices() = default;

}  // namespace veldrin
