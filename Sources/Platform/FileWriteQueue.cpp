#include "Platform/FileWriteQueue.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "Platform/AtomicFile.h"

namespace veldrin {

FileWriteQueue::FileWriteQueue(const std::string& folder)
    : folderFD_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      thread_([this] { run(); }) {}

FileWriteQueue::~FileWriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        held_ = false;
    }
    wake_.notify_all();
    thread_.join();
    if (folderFD_ >= 0) ::close(folderFD_);
}

void FileWriteQueue::hand(Commit commit) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(commit));
    }
    wake_.notify_all();
}

void FileWriteQueue::finish() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return (queue_.empty() && !busy_) || held_; });
}

std::vector<std::string> FileWriteQueue::takeFailures() {
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

void FileWriteQueue::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void FileWriteQueue::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    wake_.notify_all();
}

void FileWriteQueue::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return (!queue_.empty() && !held_) || stopping_; });
        if (queue_.empty()) {
            if (stopping_) return;
            continue;
        }
        Commit commit = std::move(queue_.front());
        queue_.pop_front();
        const bool superseded = isSuperseded(commit);
        busy_ = true;
        lock.unlock();
        if (superseded) {
            if (commit.fd >= 0) ::close(commit.fd);
            ::unlink(commit.from.c_str());
        } else {
            perform(commit);
        }
        lock.lock();
        busy_ = false;
        if (queue_.empty()) done_.notify_all();
    }
}

bool FileWriteQueue::isSuperseded(const Commit& commit) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [&commit](const Commit& later) { return later.to == commit.to; });
}

void FileWriteQueue::perform(Commit& commit) {
    if (commit.fd >= 0) {
        const bool flushed = ::fsync(commit.fd) == 0;
        const int error = errno;
        ::close(commit.fd);
        if (!flushed) {
            errno = error;
            return fail("flush", commit.from);
        }
    }
    if (::rename(commit.from.c_str(), commit.to.c_str()) != 0) return fail("rename", commit.from);
    if (commit.removesTarget && ::unlink(commit.to.c_str()) != 0 && errno != ENOENT) {
        return fail("delete", commit.to);
    }
    if (!AtomicFile::syncFolder(folderFD_)) fail("flush the folder of", commit.to);
}

void FileWriteQueue::fail(const std::string& what, const std::string& path) {
    const std::string reason = std::generic_category().message(errno);
    std::lock_guard lock(mutex_);
    failures_.push_back("Couldn't " + what + " " + path + " (" + reason + ")");
}

}  // namespace veldrin
