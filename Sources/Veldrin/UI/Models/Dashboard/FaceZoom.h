#pragma once

#include <map>
#include <optional>
#include <string>

#include "VeldrinCore/Foundation/Published.h"

namespace veldrin {

class KeyValueStore;

// How much each controller's face is enlarged or reduced, by the layout's short name, and how
// large each face was last drawn. The zooms are kept under "window.faceZoom" as a JSON object
// of names to numbers; a missing entry means 1.0. One object serves the whole app.
class FaceZoom {
  public:
    static constexpr const char* kKey = "window.faceZoom";
    static constexpr double kMinimum = 0.5;
    static constexpr double kMaximum = 2.5;
    // The factors of "Bigger" and "Smaller" (exactly 1 ÷ 1.15, so the two cancel out).
    static constexpr double kBigger = 1.15;
    static constexpr double kSmaller = 1.0 / 1.15;

    struct Size {
        double width = 0;
        double height = 0;
        bool operator==(const Size&) const = default;
    };

    // Reads the stored zooms. A stored value that is not an object of numbers is ignored
    // (every face at 1.0); numbers outside 0.5–2.5 are brought within, non-finite ones dropped.
    explicit FaceZoom(KeyValueStore& defaults);

    double zoom(const std::string& name) const;

    // Multiplies the zoom by `factor` (none: back to 1.0), keeps it within 0.5–2.5, removes the
    // entry when the result is exactly 1.0, and stores all zooms.
    void change(const std::string& name, std::optional<double> factor);

    // Stores all zooms (after the window changed `zooms` directly during a live resize).
    void save();

    Published<std::map<std::string, double>> zooms;
    // The size each face was last drawn at (zoom included); not published, not stored.
    std::map<std::string, Size> drawn;

  private:
    static std::map<std::string, double> load(const KeyValueStore& defaults);

    KeyValueStore& defaults_;
};

}  // namespace veldrin
