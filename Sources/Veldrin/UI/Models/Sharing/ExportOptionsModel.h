#pragma once

#include <string>
#include <vector>

#include "VeldrinCore/Model/SharedExportOptions.h"
#include "VeldrinCore/Sharing/SharedImportReview.h"

namespace veldrin {

struct SharedFile;

// The export window's choices of what stays private: generic Hue names, generic OBS names and
// leaving shell commands out, each offered only when the setup has such things, and the list of
// what the setup runs on a computer as whoever imports it will see it. Which choices apply is
// read from the setup's controls; which lines are shell commands, from the review that listed
// them. The window changes only this model; the export applies `options` afterwards.
class ExportOptionsModel {
  public:
    enum class Choice { genericHue, genericOBS, leaveOutCommands };

    struct Toggle {
        Choice choice;
        std::string title;
        bool isOn = false;
    };

    static constexpr const char* kPrivacy = "Privacy";
    static constexpr const char* kGenericHue = "Generic Hue names (Room 1, Room 1 Light 2\u2026)";
    static constexpr const char* kGenericOBS = "Generic OBS names (Scene 1, Input 1\u2026)";
    static constexpr const char* kLeaveOutCommands = "Leave out shell commands";
    static constexpr const char* kNothingToHide =
        "Nothing personal to hide: no Hue lights, OBS scenes or commands.";
    static constexpr const char* kPrivacyFooter =
        "Room, light and scene names can say a lot about you (a child's room, a client's name); "
        "generic ones still match up on import (by room, and OBS scenes in order). Knob names "
        "you typed that contain one get the generic name too. Commands can hold hostnames or "
        "passwords.";
    static constexpr const char* kSharedAsTheyAre = "Shared as they are";
    static constexpr const char* kSharedFooter =
        "Whoever imports it sees these before adding it. Check they hold nothing private.";
    static constexpr const char* kCancel = "Cancel";
    static constexpr const char* kExport = "Export\u2026";

    // `review` is the dry run of importing `file` on this computer; only its `runs` (and which
    // of them are commands) are read.
    ExportOptionsModel(const SharedFile& file, SharedImportReview review);

    bool usesHue() const { return usesHue_; }
    bool usesOBS() const { return usesOBS_; }
    bool usesCommands() const { return usesCommands_; }
    const std::vector<std::string>& runs() const { return review_.runs; }

    // The Privacy section's toggles, in order; empty when nothing applies (the section then
    // shows `kNothingToHide`).
    std::vector<Toggle> toggles() const;
    void set(Choice choice, bool isOn);

    // What the "Shared as they are" section lists: every line the setup runs, in order, less
    // the shell commands while they are left out. All of them, however many: whoever exports
    // checks that nothing private goes out.
    std::vector<std::string> sharedLines() const;

    // The choices as they stand; a choice not offered stays at its default.
    SharedExportOptions options() const { return options_; }

  private:
    SharedImportReview review_;
    SharedExportOptions options_;
    bool usesHue_ = false;
    bool usesOBS_ = false;
    bool usesCommands_ = false;
};

}  // namespace veldrin
