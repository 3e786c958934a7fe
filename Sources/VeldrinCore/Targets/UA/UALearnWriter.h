#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class UALearnSession;
class UAMixerCatalog;
struct UAChannel;
struct UALearned;

// Writes each control the learn session learns into the mapping being learned, as one
// configuration change. The engine is the one a session was started for through `start`, or
// else the one the user was working with when it started, so switching controllers during a
// session never writes into another controller.
class UALearnWriter {
  public:
    // `currentEngine` gives the engine the user works with, or none. `stillExists`, when
    // given, says whether an engine taken at a session's start is still alive when the session
    // learns; one that is gone gets nothing.
    UALearnWriter(UALearnSession& session, const UAMixerCatalog& catalog,
                  std::function<ControlEngine*()> currentEngine,
                  std::function<bool(const ControlEngine*)> stillExists = nullptr);
    ~UALearnWriter();
    UALearnWriter(const UALearnWriter&) = delete;
    UALearnWriter& operator=(const UALearnWriter&) = delete;

    // Starts the session for the control `slot` (a layer id) of `engine` over `channels`;
    // what it learns goes into that engine.
    void start(ControlEngine& engine, std::int64_t slot, const std::vector<UAChannel>& channels);
    // The engine the running session writes into; null while none runs or once it is gone.
    const ControlEngine* engine() const;

  private:
    void write(const UALearned& learned);

    UALearnSession& session_;
    const UAMixerCatalog& catalog_;
    std::function<ControlEngine*()> currentEngine_;
    std::function<bool(const ControlEngine*)> stillExists_;
    ControlEngine* engine_ = nullptr;
    // The engine named by `start` while it starts the session.
    ControlEngine* starting_ = nullptr;
    Connection sessionStarted_;
};

}  // namespace veldrin
