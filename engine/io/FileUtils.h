#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Singleton.h"

namespace stage {

class Dictionary;
class Array;

// Resource lookup and the writable folder. Bare names are searched in each
// search path (relative to the resource root unless absolute), then in the root
// itself; absolute paths are used as they stand. The root defaults to
// $SALON_RESOURCES, else the first of resourceFolders() that exists.
class FileUtils : public Singleton<FileUtils> {
public:
    // Where the resources of a program in exeDir may be, in the order they are
    // tried when $SALON_RESOURCES is unset: an installed program's
    // <prefix>/share/tiara-salon/, a build tree's ../resources/, and in
    // development builds the source tree's resources/.
    static std::vector<std::string> resourceFolders(const std::string& exeDir);
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    // Replaces the whole list.
    void setSearchPaths(const std::vector<std::string>& paths);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Full path of a resource, or "" when it exists nowhere.
    std::string fullPathForFilename(const std::string& name) const;

    // Writable folder, ending in '/'; created on first use. Defaults to
    // $XDG_DATA_HOME/tiara-salon/ (or ~/.local/share/tiara-salon/).
    std::string getWritablePath() const;
    // "" restores the default; a relative folder is made absolute against the
    // current folder.
    void setWritablePath(const std::string& dir);

    bool isFileExist(const std::string& path) const;  // full path or resource name
    bool isDirectoryExist(const std::string& path) const;
    bool createDirectory(const std::string& path) const;  // with parents
    bool removeFile(const std::string& path) const;
    // Renames a damaged file (or whatever stands at its path) out of the way to
    // "<path>.damaged", or "<path>.damaged-2" and on when taken, never replacing
    // anything. Returns the new path, or "" (with errno set) when it could not move.
    std::string keepAside(const std::string& path) const;
    // Whole-file read; empty on failure (ok, when given, tells the two apart).
    std::string getStringFromFile(const std::string& path, bool* ok = nullptr) const;
    std::vector<unsigned char> getDataFromFile(const std::string& path, bool* ok = nullptr) const;
    // Whole-file write through a temporary file renamed over the target, synced
    // first so that the new file survives a power cut. Unsynced (files nobody
    // keeps, such as screenshots) it is still never seen half written.
    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const void* data, size_t size, const std::string& fullPath,
                         bool synced = true) const;
    // Removes the temporaries of interrupted writes of this file (its name and
    // ".tmp-" and six characters) older than a minute, which no write in
    // progress can be. Returns how many went; logs nothing.
    static int removeStaleTemporaries(const std::string& fullPath);

    // Property lists (XML), resolved like any resource. Autoreleased; null (with
    // one log line) when missing, corrupt or of the other root type.
    Dictionary* createDictionaryWithContentsOfFile(const std::string& path) const;
    Array* createArrayWithContentsOfFile(const std::string& path) const;
    bool writeToFile(Dictionary* dict, const std::string& fullPath) const;

private:
    friend class Singleton<FileUtils>;
    FileUtils();
    // Absolute form of a name that is not a full path, or "".
    std::string resolve(const std::string& name) const;
    std::string root_;
    std::vector<std::string> searchPaths_;
    mutable std::string writable_;
    mutable bool writableReady_ = false;
    mutable bool writableReported_ = false;  // its creation failed and was logged
};

}  // namespace stage
