#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "VeldrinCore/Model/SharedExportOptions.h"
#include "VeldrinCore/Sharing/SharedFile.h"

namespace veldrin {

struct GestureAction;

// One privacy pass over a setup file before it is shared (`SharedFile::applying`).
//
// With generic Hue names, the Hue names of each control become numbered ones: "Room n",
// "Zone n", "Light n", and "Room n Light m" for a light in a room (lights numbered per room).
// With generic OBS names, a mapping's OBS scene, input and source or filter, and the scenes its
// press, long press, double press and wheel items switch to, become "Scene n" (n the scene's
// place in OBS's list now; scenes OBS no longer has follow after it), "Input n", "Source n"
// and "Filter n", and the control is marked "obsGeneric". Within one kind of name, a name gets
// the same number wherever it is met, numbers counting from 1 in the order names are first met.
// Leaving out commands empties a command control's press, turn and status commands and turns
// every command that its press, long press, double press or wheel items run into nothing; the
// control is marked "commandLeftOut". Wheel items that do nothing are removed whatever the
// options.
//
// Finally every private name that was made generic is replaced, as a whole name, in the
// controls' own names, the bank names and the setup name (one pass over each text, longest
// name first at each place), so a knob called after a lamp gives the lamp away no more.
class SharedPrivacyPass {
  public:
    SharedPrivacyPass(const SharedExportOptions& options, std::vector<std::string> obsScenes);

    // The file after the pass. Only a setup file with controls is changed.
    SharedFile apply(SharedFile file);

  private:
    void makeHueGeneric(SharedControl& control);
    bool makeOBSGeneric(EncoderMapping& mapping);
    bool leaveOutCommands(EncoderMapping& mapping);
    // Every gesture of a mapping, in the order the pass numbers them.
    static std::vector<GestureAction*> gestures(EncoderMapping& mapping);

    // The number of `name` among the names of `category`.
    int number(const std::string& category, const std::string& name);
    // The generic name of an OBS scene; remembers the rename.
    std::string genericScene(const std::string& name);
    void rename(const std::string& privateName, const std::string& genericName);
    void renameInTexts(SharedFile& file) const;

    SharedExportOptions options_;
    std::vector<std::string> obsScenes_;
    std::map<std::pair<std::string, std::string>, int> numbers_;
    std::map<std::string, int> counts_;
    std::map<std::string, std::string> renames_;
};

}  // namespace veldrin
