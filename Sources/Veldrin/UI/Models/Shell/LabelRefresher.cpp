#include "Veldrin/UI/Models/Shell/LabelRefresher.h"

#include <algorithm>

#include "VeldrinCore/Platform/Scheduler.h"

namespace veldrin {

LabelRefresher::LabelRefresher(Scheduler& scheduler, std::function<void()> refreshAll)
    : scheduler_(scheduler), refreshAll_(std::move(refreshAll)) {}

void LabelRefresher::namesChanged(const std::string& source,
                                  const std::vector<std::string>& names) {
    auto [it, first] = latest_.try_emplace(source, names);
    if (first) return;
    if (it->second == names) return;
    it->second = names;
    std::erase_if(pending_, [](const Task& task) { return !task.isActive(); });
    pending_.push_back(scheduler_.after(0, [this] { refreshAll_(); }));
}

}  // namespace veldrin
