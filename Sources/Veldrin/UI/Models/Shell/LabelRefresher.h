#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "VeldrinCore/Platform/Task.h"

namespace veldrin {

class Scheduler;

// Makes every engine recompute its labels when outside names change (Logic's strip names per
// Mackie surface, Live's track and parameter names): once per actual change of a list, on a
// later turn of the loop, and never for the names present when watching starts.
class LabelRefresher {
  public:
    LabelRefresher(Scheduler& scheduler, std::function<void()> refreshAll);

    // The latest names of one source, keyed by the source's name. The first list of a source
    // is where it starts; later lists refresh the labels only when they differ.
    void namesChanged(const std::string& source, const std::vector<std::string>& names);

  private:
    Scheduler& scheduler_;
    std::function<void()> refreshAll_;
    std::map<std::string, std::vector<std::string>> latest_;
    std::vector<Task> pending_;
};

}  // namespace veldrin
