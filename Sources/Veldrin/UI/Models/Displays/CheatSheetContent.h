#pragma once

#include <string>
#include <vector>

namespace veldrin {

class ControlEngine;

// What the printable cheat sheet of one controller says: a page per bank in use (a bank with
// an assigned or locked control on either layer), and on it a row per such control with what
// it does on the main layer and on the Shift layer. Controls are named as the layout names
// them and targets as everywhere else: the mapping's own name, else its automatic label; a
// locked control shows its note, "Reserved" without one.
struct CheatSheetContent {
    struct Row {
        std::string control;
        std::string main;   // empty: nothing on the main layer
        std::string shift;  // empty: nothing on the Shift layer
        bool operator==(const Row&) const = default;
    };
    struct Page {
        std::string bankName;
        std::vector<Row> rows;
        bool operator==(const Page&) const = default;
    };

    std::string controllerName;
    std::vector<Page> pages;

    static CheatSheetContent of(const ControlEngine& engine);

    // "Veldrin – <controller name>.pdf", every "/" in the name made "-".
    static std::string fileName(const std::string& controllerName);
};

}  // namespace veldrin
