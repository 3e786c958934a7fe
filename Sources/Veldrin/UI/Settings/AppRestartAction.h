#pragma once

#include <functional>

namespace veldrin {

class AppRestart;

// What the pages that save a controller description offer of the app's restart.
namespace AppRestartAction {

// Whether this run can start itself again (false without a restart).
bool available(const AppRestart* restart);
// Restarts the app, or warns with the reason when the restart can't start; none when the app
// can't restart itself.
std::function<void()> make(AppRestart* restart);

}  // namespace AppRestartAction
}  // namespace veldrin
