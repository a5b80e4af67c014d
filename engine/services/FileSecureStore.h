#pragma once

#include "engine/services/MainThreadChannel.h"
#include "engine/services/SecureStore.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace eng {

// Protected storage on Linux: one file per secret, mode 0600, in a folder of its
// own with mode 0700. A write replaces the file atomically (temporary file, fsync,
// rename, fsync of the folder), so a secret is either the old or the new one,
// never half written. Names are plain words ([A-Za-z0-9_-], not starting with
// '-'), so no name can reach outside the folder; any other is refused. A secret
// is read without following a link and without blocking, only from a regular
// file, and a wider mode than 0600 is narrowed. No value ever reaches the log.
//
// The disk work runs on a thread of the store's own, one write at a time in the
// order asked, because two fsyncs can take tens of milliseconds on a busy disk:
// the frame that asks must not wait for them. Until a write is done, get answers
// from the value it carries (none for a removal), so nobody can read the older
// secret after asking for the newer. set waits for its own write (after the
// earlier ones); setThen hands the outcome to the main thread's queue; remove
// reports nothing, as before. Destroying the store finishes every queued write
// first, so the program's exit waits for them; outcomes not yet delivered are
// dropped then. Use it from the main thread.
class FileSecureStore : public SecureStore {
public:
    explicit FileSecureStore(std::string folder);
    FileSecureStore(const FileSecureStore&) = delete;
    FileSecureStore& operator=(const FileSecureStore&) = delete;
    ~FileSecureStore() override;

    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    void setThen(const std::string& name, const std::string& value, std::function<void(bool stored)> stored) override;
    void remove(const std::string& name) override;
    std::size_t pendingCount() const override { return m_outcomes.size(); }
    // Returns once every write asked for so far is on the disk or has failed.
    void finishWrites();

    const std::string& getFolder() const { return m_folder; }
    static bool isValidName(const std::string& name);

    // The writing thread's name, as a debugger, perf or top show it.
    static constexpr const char* kThreadName = "korvel-secrets";

private:
    // A write waiting for the thread; no value removes the secret. `done` runs
    // on the thread with the outcome; a write that `reports` hands it to the
    // main thread's queue for setThen's caller.
    struct Write {
        std::uint64_t id { 0 };
        std::string name;
        std::optional<std::string> value;
        std::function<void(bool)> done;
        bool reports { false };
    };
    // The newest queued write of a name, which get answers from.
    struct Pending {
        std::uint64_t id { 0 };
        std::optional<std::string> value;
    };

    // The write's id.
    std::uint64_t queue(const std::string& name, std::optional<std::string> value, std::function<void(bool)> done,
                        bool reports);
    void run();
    // The write no longer answers get.
    void settle(const Write& write);
    void deliver(std::uint64_t id, bool stored);

    // The disk work, on the writing thread only (writeFile, removeFile) or under m_mutex.
    bool writeFile(const std::string& name, const std::string& value);
    void removeFile(const std::string& name);
    std::optional<std::string> readFile(const std::string& name);
    // Makes the folder (and its parents) when missing, then checkFolder.
    bool prepareFolder();
    // The folder is a folder of this user, not a link (which would send secrets
    // elsewhere or read planted ones); a wider mode is narrowed to 0700. Checked
    // before every read, write and remove.
    bool checkFolder(bool quietWhenMissing);
    bool checkName(const std::string& name) const;
    std::string pathOf(const std::string& name) const { return m_folder + "/" + name; }
    void syncFolder() const;

    std::string m_folder;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Write> m_queue;
    std::map<std::string, Pending> m_pending;
    std::uint64_t m_lastQueued { 0 };
    std::uint64_t m_lastFinished { 0 };
    bool m_stopping { false };

    // The main thread's own: setThen's callers, by write.
    std::map<std::uint64_t, std::function<void(bool)>> m_outcomes;
    MainThreadChannel m_channel;
    std::thread m_thread;
};

} // namespace eng
