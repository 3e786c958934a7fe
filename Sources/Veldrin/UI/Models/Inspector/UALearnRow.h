#pragma once

#include <string>

#include "Veldrin/UI/Models/Inspector/CapturedMapping.h"

namespace veldrin {

class UALearnSession;
class UALearnWriter;
class UAMixerCatalog;

// The "Learn from Console" row of a UA Console control: it starts and ends learning runs for
// its control and tells their state in a caption. The app has one run at a time; a run
// belongs to this row when it learns this row's layer id for this row's engine, so a run of
// the same layer id on another controller is not this row's, and the row ends only its own.
class UALearnRow {
  public:
    static constexpr const char* kTitle = "Learn from Console";
    static constexpr const char* kLearn = "Learn…";
    static constexpr const char* kDone = "Done";
    static constexpr const char* kHelp =
        "Click Learn, then move a fader or send, or click a mute or solo, in UAD Console. A "
        "level sets what the knob turns; a switch sets what its push toggles.";
    static constexpr const char* kIdle = "Click Learn, then move a control in Console";
    static constexpr const char* kNoConsole = "Needs UAD Console running";
    static constexpr const char* kGettingReady = "Getting ready…";
    static constexpr const char* kWaiting = "Now move a level or click a switch in Console…";

    // `control` is the engine and layer id of the mapping the inspector edits.
    UALearnRow(UALearnSession& session, UALearnWriter& writer, UAMixerCatalog& catalog,
               CapturedMapping control);

    // A run for this row's control is going on.
    bool isLearning() const;
    // The state line under the row's title.
    std::string caption() const;
    // "Learn…" is enabled: the catalog knows channels.
    bool canLearn() const;

    // "Learn…": starts a run for this control over the catalog's channels as they are now,
    // ending any other run.
    void learn();
    // "Done": ends this row's run.
    void done();
    // The row moves to another control or leaves the screen: ends the run only if it is this
    // row's.
    void leave();

  private:
    std::string learnedLine() const;

    UALearnSession& session_;
    UALearnWriter& writer_;
    UAMixerCatalog& catalog_;
    CapturedMapping control_;
};

}  // namespace veldrin
