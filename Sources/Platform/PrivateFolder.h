#pragma once

#include <string>

namespace veldrin {

// A folder only its owner may use, for files other local users must neither read nor
// redirect (a file the app makes and then opens, such as the cheat sheet).
namespace PrivateFolder {

// Makes `folder` (a missing parent too) with mode 0700 and checks what is there: a real
// folder, not a link, owned by this user, then made 0700. False, with nothing written, when
// any check fails.
bool make(const std::string& folder);

// The app's folder in the user's runtime folder ($XDG_RUNTIME_DIR/Veldrin); without a usable
// runtime folder, "veldrin-<uid>" in the temporary folder, which `make` then checks.
std::string runtimeFolder();

}  // namespace PrivateFolder

}  // namespace veldrin
