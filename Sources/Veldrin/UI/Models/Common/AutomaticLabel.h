#pragma once

#include <string>

#include "Veldrin/UI/Models/Common/LabelSources.h"
#include "VeldrinCore/Model/EncoderMapping.h"

namespace veldrin {

class ControlEngine;

// The automatic name of a control the user gave no name of its own: what it acts on and what
// it does, joined by " · ", with the outside names looked up now in `sources` and the setup,
// scene and bank names in `engine` (none: the app's own actions are worded without them).
// The one wording of a control's target, used alike by the dashboard, the engine's screens,
// the HUD, the cheat sheet and the web pages. Nothing is cached.
std::string automaticLabel(const EncoderMapping& mapping, const LabelSources& sources,
                           const ControlEngine* engine);

// The parts of `automaticLabel` for one kind each.
std::string uaLabel(const EncoderMapping& mapping, const LabelSources& sources);
std::string dawLabel(const EncoderMapping& mapping, const LabelSources& sources);
std::string liveLabel(const EncoderMapping& mapping, const LabelSources& sources);
std::string radioRA2Label(const EncoderMapping& mapping, const LabelSources& sources);
std::string appLabel(const EncoderMapping& mapping, const ControlEngine* engine);
// A command is named by its program only ("Command · rsync"), never by its whole text, whose
// arguments may hold secrets and which the label carries to web pages and printouts.
std::string commandLabel(const EncoderMapping& mapping);

}  // namespace veldrin
