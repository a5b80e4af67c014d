#pragma once

#include "engine/services/SecureStore.h"

#include <string>

namespace eng {

// Protected storage on Linux: one file per secret, mode 0600, in a folder of its
// own with mode 0700. A set replaces the file atomically (temporary file, fsync,
// rename, fsync of the folder), so a secret is either the old or the new one,
// never half written. Names are plain words ([A-Za-z0-9_-], not starting with
// '-'), so no name can reach outside the folder; any other is refused. A secret
// is read without following a link and without blocking, only from a regular
// file, and a wider mode than 0600 is narrowed. No value ever reaches the log.
class FileSecureStore : public SecureStore {
public:
    explicit FileSecureStore(std::string folder);

    std::optional<std::string> get(const std::string& name) override;
    bool set(const std::string& name, const std::string& value) override;
    void remove(const std::string& name) override;

    const std::string& getFolder() const { return m_folder; }
    static bool isValidName(const std::string& name);

private:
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
};

} // namespace eng
