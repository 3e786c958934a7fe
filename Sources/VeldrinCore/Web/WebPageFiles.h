#pragma once

#include <string_view>
#include <vector>

namespace veldrin {

// One file of the built-in web pages (HTML, CSS or JavaScript), compiled into the program.
struct WebPageFile {
    std::string_view name;  // e.g. "panel.html"
    std::string_view content;
};

// Every built-in page file, sorted by name.
const std::vector<WebPageFile>& webPageFiles();

}  // namespace veldrin
