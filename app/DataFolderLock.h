#pragma once

#include <memory>
#include <string>

namespace korvel {

// One program per data folder: a second one on the same store and protected
// storage would interleave their writes. The lock is an flock on a file in the
// folder, so it goes with the process however it ends.
class DataFolderLock {
public:
    // Null with `error` set when another program holds the folder (or the lock
    // file cannot be made).
    static std::unique_ptr<DataFolderLock> acquire(const std::string& folder, std::string& error);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = ".lock";

private:
    explicit DataFolderLock(int fd) : m_fd(fd) { }
    int m_fd;
};

} // namespace korvel
