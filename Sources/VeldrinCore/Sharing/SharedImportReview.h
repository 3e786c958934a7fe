#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace veldrin {

// What a shared setup cannot carry over as it is, as the import screens list it before the
// import (and the export screen lists what a setup runs). Each entry starts with the place of
// its control ("Bank 1 · Knob 3 (Shift): …"); the lists follow the file's controls in order.
struct SharedImportReview {
    std::vector<std::string> unmatched;  // names the file refers to that this computer lacks
    std::vector<std::string> runs;       // every command, shortcut, key press, app or output
    std::vector<std::string> dropped;    // what was taken out as belonging to the other side
    // The places in `runs` of the entries that run a shell command, ascending: told by the
    // controls themselves, never by how an entry reads.
    std::vector<std::size_t> commandRuns;

    bool runsCommand(std::size_t entry) const {
        return std::binary_search(commandRuns.begin(), commandRuns.end(), entry);
    }

    bool isEmpty() const { return unmatched.empty() && runs.empty() && dropped.empty(); }

    friend bool operator==(const SharedImportReview&, const SharedImportReview&) = default;
};

}  // namespace veldrin
