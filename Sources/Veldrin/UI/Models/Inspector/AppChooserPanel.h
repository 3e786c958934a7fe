#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace veldrin {

class Workspace;

// The "Choose an App" panel's content: the installed apps by name, of which the user picks
// one with "Choose"; cancelling picks nothing.
class AppChooserPanel {
  public:
    static constexpr const char* kTitle = "Choose an App";
    static constexpr const char* kPrompt = "Choose";

    struct Row {
        std::string identifier;
        std::string name;  // every ".app" removed
        std::string icon;
        bool operator==(const Row&) const = default;
    };

    explicit AppChooserPanel(const Workspace& workspace);

    // In the file manager's order of names; an identifier breaks ties.
    const std::vector<Row>& rows() const { return rows_; }
    // "Choose" on row `index`: calls `onChoose` with its identifier; nothing for a row
    // that does not exist.
    void choose(std::size_t index, const std::function<void(const std::string&)>& onChoose) const;

  private:
    std::vector<Row> rows_;
};

}  // namespace veldrin
