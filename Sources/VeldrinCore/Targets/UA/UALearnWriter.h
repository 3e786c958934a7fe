#pragma once

#include <functional>

#include "VeldrinCore/Foundation/Signal.h"

namespace veldrin {

class ControlEngine;
class UALearnSession;
class UAMixerCatalog;
struct UALearned;

// Writes each control the learn session learns into the mapping being learned, as one
// configuration change. The engine is the one the user was working with when the session
// started, so switching controllers during a session never writes into another controller.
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

  private:
    void write(const UALearned& learned);

    UALearnSession& session_;
    const UAMixerCatalog& catalog_;
    std::function<ControlEngine*()> currentEngine_;
    std::function<bool(const ControlEngine*)> stillExists_;
    ControlEngine* engine_ = nullptr;
    Connection sessionStarted_;
};

}  // namespace veldrin
