#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace veldrin::linux_wording_tests {
namespace {

// Words that give away another system: a person on Linux reads none of them. "Mac" is a whole
// word ("Mackie" is a maker's name). Besides its names: its apps (Logic, Apple Music, Apple
// Shortcuts), its permissions, and its modifier key symbols, where the desktop writes Ctrl,
// Alt, Shift and Super.
const std::regex kOtherSystem(
    R"(\bMac\b|macOS|Finder|System Settings|System Preferences|Login Items|\bLogic\b|)"
    R"(Apple Music|Apple Shortcut|\bAccessibility\b|⌃|⌥|⇧|⌘)");

// Literals that hold such a word without showing it: the diagnostic report recognises an Apple
// device plugged in by its model's name, and names it "an Apple device".
const std::set<std::pair<std::string, std::string>> kNotShown{
    {"VeldrinCore/Midi/MidiEngine.cpp", "Mac"},
};

struct Literal {
    int line = 0;
    std::string text;
};

// The string literals of a C++ or JavaScript file, comments left out: plain and raw C++
// strings, and JavaScript's single-quoted and template strings.
std::vector<Literal> literalsOf(const std::string& source) {
    std::vector<Literal> found;
    int line = 1;
    std::size_t i = 0;
    auto advance = [&](std::size_t to) {
        for (; i < to && i < source.size(); ++i) {
            if (source[i] == '\n') ++line;
        }
    };
    while (i < source.size()) {
        const char c = source[i];
        if (source.compare(i, 2, "//") == 0) {
            advance(source.find('\n', i));
        } else if (source.compare(i, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", i + 2);
            advance(end == std::string::npos ? source.size() : end + 2);
        } else if (c == 'R' && i + 1 < source.size() && source[i + 1] == '"' &&
                   (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1])))) {
            const std::size_t open = source.find('(', i + 2);
            const std::string close = ")" + source.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = source.find(close, open);
            const int at = line;
            const std::string text = source.substr(open + 1, end - open - 1);
            advance(end + close.size());
            found.push_back({at, text});
        } else if (c == '"' || c == '`' ||
                   (c == '\'' &&
                    (i == 0 || !std::isalnum(static_cast<unsigned char>(source[i - 1]))))) {
            std::string text;
            const int at = line;
            std::size_t j = i + 1;
            while (j < source.size() && source[j] != c) {
                if (source[j] == '\\' && j + 1 < source.size()) ++j;
                if (source[j] == '\n' && c != '`') break;  // a lone quote, not a string
                text += source[j++];
            }
            advance(j + 1);
            found.push_back({at, text});
        } else {
            advance(i + 1);
        }
    }
    return found;
}

// An HTML page shows its text and its attributes alike: everything but its comments.
std::string withoutHtmlComments(std::string page) {
    for (std::size_t start; (start = page.find("<!--")) != std::string::npos;) {
        const std::size_t end = page.find("-->", start);
        page.erase(start, end == std::string::npos ? std::string::npos : end + 3 - start);
    }
    return page;
}

std::string contents(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Every text of the sources a person may read that speaks of another system, as
// "<file>:<line>: <text>".
std::vector<std::string> otherSystemTexts(const std::filesystem::path& sources) {
    std::vector<std::string> found;
    for (const char* folder : {"Veldrin", "VeldrinCore", "Platform", "Conduo"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(sources / folder)) {
            const auto extension = entry.path().extension();
            const std::string name = entry.path().lexically_relative(sources).generic_string();
            const std::string source = contents(entry.path());
            std::vector<Literal> texts;
            if (extension == ".html") {
                texts.push_back({1, withoutHtmlComments(source)});
            } else if (extension == ".h" || extension == ".cpp" || extension == ".js" ||
                       extension == ".css") {
                texts = literalsOf(source);
            }
            for (const Literal& literal : texts) {
                if (!std::regex_search(literal.text, kOtherSystem)) continue;
                if (kNotShown.contains({name, literal.text})) continue;
                found.push_back(name + ":" + std::to_string(literal.line) + ": " + literal.text);
            }
        }
    }
    return found;
}

TEST(LinuxWording, TheScannerFindsStringsAndSkipsCommentsAndIdentifiers) {
    const std::string source =
        "// on this Mac\n"
        "/* System Settings */ int MacAddress = 0;\n"
        "const char* a = \"Mackie Control\";\n"
        "const char* b = \"open \\\"Finder\\\"\";\n"
        "const char* c = R\"x(the Mac's volume)x\";\n"
        "const js = 'in System Preferences'; const d = `Login Items`;\n"
        "const char* e = \"Waiting for Logic Pro\"; const char* f = \"⇧⌘K\";\n"
        "const char* g = \"Logical\"; const char* h = \"com.apple.logic10\";\n"
        "#include \"Settings/AccessibilityModel.h\"\nconst char* i = \"Accessibility\";\n";
    std::vector<std::string> flagged;
    for (const Literal& literal : literalsOf(source)) {
        if (std::regex_search(literal.text, kOtherSystem)) {
            flagged.push_back(std::to_string(literal.line) + ": " + literal.text);
        }
    }
    EXPECT_EQ(flagged,
              (std::vector<std::string>{
                  "4: open \"Finder\"", "5: the Mac's volume", "6: in System Preferences",
                  "6: Login Items", "7: Waiting for Logic Pro", "7: ⇧⌘K", "10: Accessibility"}));
    EXPECT_EQ(withoutHtmlComments("<p>Hi<!-- a Mac --> there</p>"), "<p>Hi there</p>");
}

TEST(LinuxWording, NoTextInTheSourcesSpeaksOfTheMac) {
    const auto found = otherSystemTexts(VELDRIN_SOURCE_ROOT);
    std::string list;
    for (const std::string& text : found) list += "\n  " + text;
    EXPECT_TRUE(found.empty()) << "texts that speak of another system:" << list;
}

}  // namespace
}  // namespace veldrin::linux_wording_tests
