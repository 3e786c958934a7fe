#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace veldrin {

// Finishes file writes on a thread of its own, in the order they were handed over. The caller
// has already written a complete file under a temporary name (so it survives the end of the
// process); the queue flushes it to the disk, renames it over its target and flushes the
// folder. A later write to the same target makes an earlier one still waiting unnecessary,
// which is then dropped.
//
// Failures are kept for the owner to report on its own thread; a failed write leaves its
// temporary file in place.
class FileWriteQueue {
  public:
    struct Commit {
        int fd = -1;                 // the written file, open; flushed and closed here (none: -1)
        std::string from;            // its temporary path
        std::string to;              // the target it replaces
        bool removesTarget = false;  // once renamed, the target is deleted as well
    };

    // `folder` is flushed after each rename; every path lies in it.
    explicit FileWriteQueue(const std::string& folder);
    // Finishes every write handed over, then ends the thread.
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // Takes over `commit`'s file descriptor.
    void hand(Commit commit);
    // Returns once every write handed over so far is finished.
    void finish();
    // The failures since the last call, as sentences.
    std::vector<std::string> takeFailures();

    // For tests: nothing more is finished until `release()`, as if the process ended first.
    void hold();
    void release();

  private:
    void run();
    void perform(Commit& commit);
    // Whether a later write to the same target waits in the queue.
    bool isSuperseded(const Commit& commit) const;
    void fail(const std::string& what, const std::string& path);

    int folderFD_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Commit> queue_;
    std::vector<std::string> failures_;
    bool busy_ = false;
    bool held_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace veldrin
