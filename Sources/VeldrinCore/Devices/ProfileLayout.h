#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "VeldrinCore/Devices/DeviceProfile.h"
#include "VeldrinCore/Devices/ResolvedProfile.h"
#include "VeldrinCore/Drivers/ControllerLayout.h"

namespace veldrin {

// The spatial half of resolving a description: a control's place on the drawn face, joining
// turn controls with their press controls, turning the description's `layout` rows into grid
// positions, and the `ControllerLayout` of the resolved controller. Failures are
// `ResolvedProfile::Problem`s of kind badLayout.
class ProfileLayout {
  public:
    using Rows = std::vector<std::vector<std::string>>;
    using Control = ResolvedProfile::Control;

    // What the layout is made from besides the description: the resolved banks and bank
    // names, the bank-button names (lower case) with the places their controls had, and
    // whether pairing is on.
    struct Inputs {
        const DeviceProfile& description;
        const std::vector<std::vector<Control>>& banks;
        const std::vector<std::string>& bankNames;
        const std::vector<std::string>& bankButtonNames;
        const std::vector<std::optional<Place>>& bankButtonPlaces;
        bool paired = false;
    };

    // The place of control `index` of `group`, or none.
    static std::optional<Place> place(const DeviceProfile::ControlGroup& group, std::int64_t index);

    // A bank's controls with every press control joined into its turn control.
    static std::vector<Control> paired(const std::vector<Control>& controls,
                                       const DeviceProfile::Pairs& pairs,
                                       const std::optional<Rows>& layout);

    // The rows with cells that name no kept label emptied, then empty rows and columns removed.
    static Rows compact(const Rows& rows, const std::set<std::string>& keeping);

    // One grid position per label, from the rows that must name every label exactly once.
    static std::vector<GridPosition> positions(const Rows& rows,
                                               const std::vector<std::string>& labels);

    static ControllerLayout make(const Inputs& inputs);

    // `text` in lower case (Unicode rules), as names are compared.
    static std::string lowercased(std::string_view text);
    // `text` split at spaces, without empty words.
    static std::vector<std::string> words(std::string_view text);
};

}  // namespace veldrin
