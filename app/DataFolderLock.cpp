/*
 * Takes an exclusive flock on a file in the data folder and keeps its descriptor in the returned
 * object. Destroying that object closes the descriptor, which gives the lock up; the file itself
 * stays.
 */
#include "app/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace korvel {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::string& folder, std::string& error)
{
    const std::string path = folder + "/" + kFileName;
    // O_CLOEXEC keeps a child program from inheriting the descriptor and with it the lock;
    // O_NOFOLLOW refuses a symbolic link in the file's place.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = errno == EWOULDBLOCK
            ? "another korvel-miner is using the data folder " + folder + "; close it or name another with --data-dir"
            : "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock()
{
    ::close(m_fd);
}

} // namespace korvel
