#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veldrin {

// When the OBS knob rows ask the catalogue for names: everything once they come on screen and
// whenever OBS connects or goes away (inputs, then the scene's sources, then the input's
// filters, one after another, only while connected), and a scene's sources or an input's
// filters again whenever the mapping names another scene or input.
class OBSNameLoads {
  public:
    using Done = std::function<void()>;
    struct Catalog {
        std::function<void(Done)> loadInputs;
        std::function<void(const std::string& scene, Done)> loadItems;
        std::function<void(const std::string& source, Done)> loadFilters;
    };
    // The scene and input the edited mapping names now.
    struct Names {
        std::string scene;
        std::string input;
    };

    OBSNameLoads(Catalog catalog, std::function<Names()> current);

    // The rows came on screen.
    void appeared(bool isConnected);
    // The rows were drawn again: a change of connection reloads, a changed scene or input
    // loads its names.
    void displayed(bool isConnected);
    // The rows went off screen: the next appearance loads afresh.
    void disappeared();

  private:
    void reload(bool isConnected);

    Catalog catalog_;
    std::function<Names()> current_;
    std::optional<bool> wasConnected_;
    std::optional<Names> seen_;
    // Loads that finish after the rows are gone find this expired.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace veldrin
