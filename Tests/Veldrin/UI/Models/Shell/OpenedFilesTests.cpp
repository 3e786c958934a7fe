#include "Veldrin/UI/Models/Shell/OpenedFiles.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace veldrin::opened_files_tests {
namespace {

constexpr const char* kDescription =
    R"({"name": "Pad/Box", "shortName": "PadBox", "match": ["PadBox"],
        "controls": [{"type": "pad", "count": 8, "note": 36}]})";

std::string setupDocument() {
    SharedFile file;
    file.kind = SharedFile::Kind::setup;
    file.controller = "Twister";
    file.controllerName = "Midi Fighter Twister";
    file.setupName = "Live";
    file.bankNames = std::vector<std::string>{"One"};
    file.controls = std::vector<SharedControl>{};
    return file.encoded();
}

// Records what reaches the importer and the alerts, in one list.
struct Recorder : SharedFileImporting {
    std::vector<std::string> events;
    void importController(const SharedFile& file) override {
        events.push_back("controller " + file.controller);
    }
    void importSetup(const SharedFile& file, const std::string& path) override {
        events.push_back("setup " + file.setupName.value_or("") + " from " + path);
    }
    void importPending() override { events.push_back("pending"); }
};

struct Fixture {
    std::map<std::string, std::string> files{{"/home/u/live.veldrin", setupDocument()},
                                             {"/home/u/padbox.json", kDescription},
                                             {"/home/u/notes.txt", "hello"}};
    Recorder recorder;
    OpenedFiles opened{
        [this](const std::string& path) -> std::variant<std::string, SharedFile::ReadError> {
            auto it = files.find(path);
            if (it == files.end()) return SharedFile::ReadError{"No such file."};
            return it->second;
        },
        [this](const std::string& message, const std::string& details) {
            recorder.events.push_back("alert " + message + " / " + details);
        },
        [] { return 1797197120.0; }};
};

TEST(OpenedFiles, FilesOpenedWhileLaunchingWaitForTheImporterAndGoInOrder) {
    Fixture f;
    f.opened.open({"/home/u/padbox.json", "/home/u/live.veldrin"});
    f.opened.importEarly();  // no importer yet: the queue is kept
    EXPECT_TRUE(f.recorder.events.empty());
    EXPECT_EQ(f.opened.queued().size(), 2u);

    f.opened.setImporter(&f.recorder);
    f.opened.importEarly();
    EXPECT_EQ(f.recorder.events,
              (std::vector<std::string>{"controller PadBox", "setup Live from /home/u/live.veldrin",
                                        "pending"}));
    EXPECT_TRUE(f.opened.queued().empty());

    f.recorder.events.clear();
    f.opened.open({"/home/u/live.veldrin"});
    EXPECT_EQ(f.recorder.events, std::vector<std::string>{"setup Live from /home/u/live.veldrin"});
}

TEST(OpenedFiles, AnUnusableFileIsNamedInAnAlertAndTheNextFileStillImports) {
    Fixture f;
    f.opened.setImporter(&f.recorder);
    f.opened.open({"/home/u/missing.veldrin", "/home/u/notes.txt", "/home/u/padbox.json"});
    ASSERT_EQ(f.recorder.events.size(), 3u);
    EXPECT_EQ(f.recorder.events[0],
              "alert This isn't a file Veldrin can use / missing.veldrin: No such file.");
    EXPECT_EQ(
        f.recorder.events[1].rfind("alert This isn't a file Veldrin can use / notes.txt: ", 0), 0u)
        << f.recorder.events[1];
    EXPECT_EQ(f.recorder.events[2], "controller PadBox");
}

TEST(OpenedFiles, AnOversizedFileIsNotDecoded) {
    Fixture f;
    f.files["/home/u/huge.veldrin"] = std::string(OpenedFiles::kMaxFileBytes + 1, ' ');
    f.opened.setImporter(&f.recorder);
    f.opened.open({"/home/u/huge.veldrin"});
    ASSERT_EQ(f.recorder.events.size(), 1u);
    EXPECT_EQ(
        f.recorder.events[0].rfind("alert This isn't a file Veldrin can use / huge.veldrin: ", 0),
        0u);
}

}  // namespace
}  // namespace veldrin::opened_files_tests
