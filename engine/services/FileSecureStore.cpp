/*
 * Keeps each secret as a file of its own, named after the secret, in a folder closed to other
 * users. Changes are numbered and queued under m_mutex, and one worker thread applies them to the
 * disk in that order. Until a change is done, get() answers from m_pending, so a caller reads back
 * what was last asked for rather than what the disk still holds. set() blocks on a promise the
 * worker fulfils, while setThen() files its callback in m_outcomes and gets the result through
 * m_channel.
 */
#include "engine/services/FileSecureStore.h"

#include "engine/base/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <memory>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

const char* const kTag = "secrets";
const std::size_t kMaxNameLength = 128;
const mode_t kFolderMode = 0700;
const mode_t kSecretMode = 0600;
// Inside the secrets' own folder, so the final rename stays on one file system and replaces the
// old file in one step. The leading dot is no name character, so no secret's name can collide with
// it.
const char* const kTemporaryPattern = "/.pending-XXXXXX";

// Neither '/' nor '.' passes, so a name joined to the folder cannot lead out of it.
bool isNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// write() may take less than it was offered: of 10 bytes it may take 6, and the next turn offers
// the other 4. Empty data succeeds without a call, so an empty value is stored as an empty file.
bool writeAll(int fd, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileSecureStore::FileSecureStore(std::string folder)
    : m_folder(std::move(folder))
{
    // "/a/b//" becomes "/a/b", while "/" stays. With a slash left at the end, parent_path() would
    // name the folder itself, and lstat() would follow a link standing in its place.
    while (m_folder.size() > 1 && m_folder.back() == '/')
        m_folder.pop_back();
    prepareFolder();
    m_thread = std::thread([this] { run(); });
}

FileSecureStore::~FileSecureStore()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // The worker is joined before the channel closes, because the writes it still drains may post
    // their outcomes there.
    m_wake.notify_one();
    m_thread.join();
    m_channel.close();
}

bool FileSecureStore::isValidName(const std::string& name)
{
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '-')
        return false;
    for (char c : name)
        if (!isNameCharacter(c))
            return false;
    return true;
}

bool FileSecureStore::checkName(const std::string& name) const
{
    if (isValidName(name))
        return true;
    platformLog(LogLevel::Error, kTag, "refused a secret name that is not a plain word");
    return false;
}

bool FileSecureStore::prepareFolder()
{
    std::error_code ignored;
    // A bare folder name has no parent to make. Errors are ignored here since the mkdir below then
    // fails and reports why.
    if (const auto parent = std::filesystem::path(m_folder).parent_path(); !parent.empty())
        std::filesystem::create_directories(parent, ignored);
    if (::mkdir(m_folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        platformLog(LogLevel::Error, kTag, "cannot make the folder %s: %s", m_folder.c_str(), std::strerror(errno));
        return false;
    }
    return checkFolder(false);
}

bool FileSecureStore::checkFolder(bool quietWhenMissing)
{
    struct stat info {};
    // lstat, not stat: a link in the folder's place fails the directory test even when it points
    // to a directory.
    const bool found = ::lstat(m_folder.c_str(), &info) == 0;
    if (!found && errno == ENOENT && quietWhenMissing)
        return false;
    if (!found || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) {
        platformLog(LogLevel::Error, kTag, "%s is not a folder of this user; secrets are not used",
                    m_folder.c_str());
        return false;
    }
    // mkdir's mode passes through the umask, and an older folder may be wider.
    if ((info.st_mode & 07777) != kFolderMode)
        ::chmod(m_folder.c_str(), kFolderMode);
    return true;
}

std::optional<std::string> FileSecureStore::get(const std::string& name)
{
    if (!checkName(name))
        return std::nullopt;
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A pending removal is an entry without a value, so this answers "no secret" while the file
    // still exists.
    if (const auto pending = m_pending.find(name); pending != m_pending.end())
        return pending->second.value;
    return readFile(name);
}

std::optional<std::string> FileSecureStore::readFile(const std::string& name)
{
    if (!checkFolder(true))
        return std::nullopt;
    // No link is followed, and a FIFO in the secret's place cannot block the read.
    const int fd = ::open(pathOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    struct stat info {};
    // Asked of the open descriptor, so the file examined is the very one read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        platformLog(LogLevel::Error, kTag, "a secret that is not a regular file was refused");
        ::close(fd);
        return std::nullopt;
    }
    if ((info.st_mode & 07777) != kSecretMode)
        ::fchmod(fd, kSecretMode);
    std::string value;
    char buffer[4096];
    ssize_t n = 0;
    // An interrupted read goes round again with n below zero, hence the inner test. A value of
    // 5000 bytes may come as 4096, then 904, then 0, which ends the loop.
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            value.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    // A read error drops the part already read: a truncated secret is never returned.
    if (n < 0)
        return std::nullopt;
    return value;
}

bool FileSecureStore::set(const std::string& name, const std::string& value)
{
    if (!checkName(name))
        return false;
    // Shared because std::function needs a copyable target and a promise can only be moved.
    auto outcome = std::make_shared<std::promise<bool>>();
    std::future<bool> stored = outcome->get_future();
    queue(name, value, [outcome](bool written) { outcome->set_value(written); }, false);
    return stored.get();
}

// m_outcomes has no lock, so call this on the main thread, where deliver() runs. A refused name is
// also answered through the channel, never from inside this call.
void FileSecureStore::setThen(const std::string& name, const std::string& value, std::function<void(bool)> stored)
{
    if (!checkName(name)) {
        m_channel.post([stored = std::move(stored)] { stored(false); });
        return;
    }
    // The outcome comes through the main thread's queue, so it cannot arrive before it is filed here.
    m_outcomes.emplace(queue(name, value, nullptr, true), std::move(stored));
}

void FileSecureStore::remove(const std::string& name)
{
    if (checkName(name))
        queue(name, std::nullopt, nullptr, false);
}

void FileSecureStore::finishWrites()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_lastFinished == m_lastQueued; });
}

std::uint64_t FileSecureStore::queue(const std::string& name, std::optional<std::string> value,
                                     std::function<void(bool)> done, bool reports)
{
    std::uint64_t id = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        id = ++m_lastQueued;
        // Copied here before the next line moves it. A later change of the same name overwrites
        // this entry, id included.
        m_pending[name] = Pending { id, value };
        m_queue.push_back(Write { id, name, std::move(value), std::move(done), reports });
    }
    m_wake.notify_one();
    return id;
}

void FileSecureStore::run()
{
    ::pthread_setname_np(::pthread_self(), kThreadName);
    for (;;) {
        Write write;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // Stopping still writes out what is queued: a secret asked for is kept.
            if (m_queue.empty())
                return;
            write = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // A removal counts as written whatever unlink() returned.
        bool written = true;
        if (write.value)
            written = writeFile(write.name, *write.value);
        else
            removeFile(write.name);
        // Before the outcome is told: after a failed set(), get() must not still find the value
        // that was never stored.
        settle(write);
        if (write.done)
            write.done(written);
        if (write.reports)
            m_channel.post([this, id = write.id, written] { deliver(id, written); });
        // Last, so that whoever waits for the writes finds their outcomes on their way.
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lastFinished = write.id;
        }
        m_idle.notify_all();
    }
}

// If writes 4 and 5 both concern "token", the entry carries id 5: settling 4 leaves it, settling 5
// erases it.
void FileSecureStore::settle(const Write& write)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    // A newer write of the same name keeps answering for it until it is done;
    // after a failed one, the disk's older value does again.
    if (const auto pending = m_pending.find(write.name); pending != m_pending.end() && pending->second.id == write.id)
        m_pending.erase(pending);
}

void FileSecureStore::deliver(std::uint64_t id, bool stored)
{
    // Taken out of the table before it is called, so the callback runs once and may itself call
    // setThen().
    auto outcome = m_outcomes.extract(id);
    if (!outcome.empty())
        outcome.mapped()(stored);
}

// The value goes to a temporary file, is synced and only then renamed over the old one, so a
// reader or a crash finds the old value or the new one, not a part.
bool FileSecureStore::writeFile(const std::string& name, const std::string& value)
{
    if (!prepareFolder())
        return false;
    std::string temporary = m_folder + kTemporaryPattern;
    // mkstemp makes the file 0600, whatever the umask.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        platformLog(LogLevel::Error, kTag, "cannot store a secret: %s", std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, value) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), pathOf(name).c_str()) != 0) {
        platformLog(LogLevel::Error, kTag, "cannot store a secret: %s", std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename changed the folder's entries, which the file's own fsync does not cover.
    syncFolder();
    return true;
}

void FileSecureStore::removeFile(const std::string& name)
{
    if (!checkFolder(true))
        return;
    if (::unlink(pathOf(name).c_str()) == 0)
        syncFolder();
}

void FileSecureStore::syncFolder() const
{
    const int fd = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace eng
