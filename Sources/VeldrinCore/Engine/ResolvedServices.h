#pragma once

#include <memory>

#include "VeldrinCore/Engine/EngineServices.h"

namespace veldrin {

// An engine's services with every one left out replaced by a null object that answers as
// `EngineServices` says ("none: …"), so the parts hold references and check nothing. The level
// and value sources of the meters and pans stay as given.
class ResolvedServices {
  public:
    explicit ResolvedServices(const EngineServices& services);
    ~ResolvedServices();
    ResolvedServices(const ResolvedServices&) = delete;
    ResolvedServices& operator=(const ResolvedServices&) = delete;

    ShortcutRunner& shortcuts() const { return *shortcuts_; }
    Workspace& workspace() const { return *workspace_; }
    AppSwitcher& appSwitcher() const { return *appSwitcher_; }
    KeySender& keys() const { return *keys_; }
    AudioOutputs& audioOutputs() const { return *audioOutputs_; }
    OBSScenes& obsScenes() const { return *obsScenes_; }
    AutoMapSources& autoMapSources() const { return *autoMapSources_; }
    RandomSource& random() const { return *random_; }

    // Whether a desktop tells which applications run; without one no setup follows them.
    bool hasDesktop() const { return hasDesktop_; }
    // Whether key presses can be posted at all (as opposed to refused by the desktop).
    bool hasKeys() const { return hasKeys_; }

  private:
    // The null objects, made only for the services left out.
    std::unique_ptr<ShortcutRunner> ownShortcuts_;
    std::unique_ptr<Workspace> ownWorkspace_;
    std::unique_ptr<AppSwitcher> ownAppSwitcher_;
    std::unique_ptr<KeySender> ownKeys_;
    std::unique_ptr<AudioOutputs> ownAudioOutputs_;
    std::unique_ptr<OBSScenes> ownOBSScenes_;
    std::unique_ptr<AutoMapSources> ownAutoMapSources_;
    std::unique_ptr<RandomSource> ownRandom_;

    ShortcutRunner* shortcuts_;
    Workspace* workspace_;
    AppSwitcher* appSwitcher_;
    KeySender* keys_;
    AudioOutputs* audioOutputs_;
    OBSScenes* obsScenes_;
    AutoMapSources* autoMapSources_;
    RandomSource* random_;
    bool hasDesktop_;
    bool hasKeys_;
};

}  // namespace veldrin
