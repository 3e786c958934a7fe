#pragma once

#include <optional>
#include <string>

#include "Veldrin/UI/Models/Displays/CheatSheetContent.h"

class QByteArray;

namespace veldrin {

class ControlEngine;

// The printable cheat sheet of a controller: a PDF of A4 landscape pages, one per bank in use,
// each a table of its controls with what they do on the main and the Shift layer.
namespace CheatSheet {

// Writes the engine's cheat sheet as "Veldrin – <controller name>.pdf" in `folder` (made
// private to the user; by default the app's folder in the runtime folder) and gives its path.
// The file is written whole or not at all and replaces whatever had that name (a link
// included) without following it. None when the folder is not private or the file cannot be
// written.
std::optional<std::string> makePDF(const ControlEngine& engine,
                                   const std::optional<std::string>& folder = std::nullopt);

// The PDF's bytes; empty when Qt could not draw it.
QByteArray render(const CheatSheetContent& content);

}  // namespace CheatSheet

}  // namespace veldrin
