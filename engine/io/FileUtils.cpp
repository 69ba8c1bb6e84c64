/*
 * Finds, reads and writes files through POSIX calls. A relative name is tried in each search path
 * and then in the resource root, while an absolute one skips the search. String reads go through
 * the byte reader, and string writes through the byte writer, which fills a temporary and renames
 * it over the target. The resource root is picked at construction; the writable folder is picked
 * and created when first asked for. Property lists are handed to the plist reader and writer.
 */
#include "engine/io/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/io/PlistReader.h"
#include "engine/io/PlistWriter.h"
#include "engine/io/RenameNoReplace.h"

namespace stage {

namespace {

bool isAbsolute(const std::string& p) {
    return !p.empty() && p[0] == '/';
}

// An empty folder stays empty; adding a slash would turn it into the file system root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// stat follows symbolic links, so a link to a regular file passes, while a folder or a dangling
// link does not.
bool isRegularFile(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink does not terminate the buffer, so the string is built from the returned length. The
    // last slash is kept: /opt/app/bin/game gives /opt/app/bin/.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string exe(buf, static_cast<size_t>(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

// The environment variable wins without a check that its folder exists. Otherwise the first
// existing candidate is used, and if none exists the first one stands, so lookups fail later as
// missing files.
std::string defaultResourceRoot() {
    if (const char* env = std::getenv("SALON_RESOURCES"); env && *env) return withSlash(env);
    const std::vector<std::string> folders = FileUtils::resourceFolders(executableDir());
    for (const std::string& dir : folders)
        if (isDirectory(dir)) return dir;
    return folders.front();
}

std::string defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over in favour of HOME, since it would change meaning
    // with the current folder.
    if (xdg && isAbsolute(xdg)) return withSlash(xdg) + "tiara-salon/";
    const char* home = std::getenv("HOME");
    if (home && *home) return withSlash(home) + ".local/share/tiara-salon/";
    return "/tmp/tiara-salon/";
}

// write may take fewer bytes than asked, so the loop advances by what was taken. An interrupted
// call is repeated; a result of zero counts as failure, which keeps the loop from spinning.
bool writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

// Makes the rename itself durable; failure here loses nothing already renamed.
void syncDirectoryOf(const std::string& path) {
    // /a/b.txt gives /a/, while a bare file name gives an empty string, hence the current folder
    // below.
    std::string dir = path.substr(0, path.rfind('/') + 1);
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils::FileUtils() : root_(defaultResourceRoot()) {}

std::vector<std::string> FileUtils::resourceFolders(const std::string& exeDir) {
    // exeDir comes from /proc/self/exe, free of links, so ".." may be taken away by hand.
    auto beside = [&](const char* relative) {
        // An unknown executable folder falls back to the current one. With /opt/app/bin/ the
        // relative ../resources becomes /opt/app/resources/.
        std::filesystem::path dir(exeDir.empty() ? std::string(".") : exeDir);
        return withSlash((dir / relative).lexically_normal().string());
    };
    // The installed layout first: a build tree holds no share/ folder.
    std::vector<std::string> folders{beside(SALON_INSTALLED_RESOURCES), beside("../resources")};
#ifdef SALON_SOURCE_RESOURCES
    folders.push_back(SALON_SOURCE_RESOURCES "/");
#endif
    return folders;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    root_ = withSlash(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const auto& dir : searchPaths_) {
        // With root /r/ and search path hd/, a.png is tried as /r/hd/a.png and, after all search
        // paths, as /r/a.png. An absolute search path is used without the root. The first regular
        // file found wins, so the order of the paths matters.
        std::string candidate = (isAbsolute(dir) ? dir : root_ + dir) + name;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = root_ + name;
    return isRegularFile(candidate) ? candidate : std::string();
}

// An absolute path is returned unchecked, leaving open to fail on it; a relative name that is not
// found gives an empty string.
std::string FileUtils::resolve(const std::string& name) const {
    return isAbsolute(name) ? name : fullPathForFilename(name);
}

std::string FileUtils::getWritablePath() const {
    if (writable_.empty()) writable_ = defaultWritableDir();
    if (!writableReady_) {
        // Tried again on every use (the folder may become possible), said once.
        writableReady_ = createDirectory(writable_);
        if (!writableReady_ && !writableReported_)
            log("FileUtils: cannot create the writable folder %s: %s", writable_.c_str(),
                std::strerror(errno));
        writableReported_ = !writableReady_;
    }
    return writable_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // A relative folder is made absolute against the current folder: paths
    // inside it are full paths to everything that reads and writes them, and
    // a relative one would be looked up as a resource name or prefixed twice.
    std::string full = dir;
    if (!dir.empty() && !isAbsolute(dir)) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        if (!ec) full = absolute.lexically_normal().string();
    }
    // Clearing both flags makes the next getWritablePath create the new folder and lets it log a
    // failure again. An empty folder here brings the default back.
    writable_ = withSlash(full);
    writableReady_ = false;
    writableReported_ = false;
}

bool FileUtils::isFileExist(const std::string& path) const {
    if (path.empty()) return false;
    return isAbsolute(path) ? isRegularFile(path) : !fullPathForFilename(path).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (isAbsolute(path)) return isDirectory(path);
    for (const auto& dir : searchPaths_)
        if (isDirectory((isAbsolute(dir) ? dir : root_ + dir) + path)) return true;
    return isDirectory(root_ + path);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash. For /a/b the prefixes are /a and
        // then, when no slash is left, the whole path.
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty() || isDirectory(partial)) continue;
        // EEXIST is let through because something else may have made the folder since the check.
        // If the name belongs to a plain file, the final isDirectory call returns false.
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDirectory(path);
}

bool FileUtils::removeFile(const std::string& path) const {
    return ::unlink(path.c_str()) == 0;
}

// Tries path.damaged, then path.damaged-2 up to path.damaged-999, so earlier kept copies are not
// overwritten. Returns the name used, or an empty string when the rename fails or every name is
// taken.
std::string FileUtils::keepAside(const std::string& path) const {
    for (int i = 1; i < 1000; ++i) {
        std::string aside = path + ".damaged";
        if (i > 1) aside.append("-").append(std::to_string(i));
        if (renameNoReplace(path, aside) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) return {};
        // A file system without no-replace renames: check, then rename.
        struct stat st {};
        // lstat does not follow links, so even a dangling link counts as a taken name.
        if (::lstat(aside.c_str(), &st) == 0) continue;
        return ::rename(path.c_str(), aside.c_str()) == 0 ? aside : std::string();
    }
    errno = EEXIST;
    return {};
}

std::string FileUtils::getStringFromFile(const std::string& path, bool* ok) const {
    std::vector<unsigned char> data = getDataFromFile(path, ok);
    return std::string(data.begin(), data.end());
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& path, bool* ok) const {
    // ok turns true only once the end of the file is reached. That is how a caller tells an empty
    // file from a failed read, as both return no bytes; a read error midway drops what was already
    // collected.
    if (ok) *ok = false;
    std::vector<unsigned char> data;
    std::string full = resolve(path);
    int fd = full.empty() ? -1 : ::open(full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return data;
    unsigned char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return {};
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    if (ok) *ok = true;
    return data;
}

bool FileUtils::writeStringToFile(const std::string& data, const std::string& fullPath) const {
    return writeDataToFile(data.data(), data.size(), fullPath);
}

// The old file stays whole until the rename: a crash or a full disk mid-write
// leaves at worst a stray temporary beside it.
bool FileUtils::writeDataToFile(const void* data, size_t size, const std::string& fullPath,
                                bool synced) const {
    if (fullPath.empty()) return false;
    // The temporary sits in the target's own folder because rename cannot cross file systems.
    // mkstemp fills in the six X characters with a unique ending and creates the file readable by
    // its owner only, so the mode is widened afterwards.
    std::string tmp = fullPath + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0644);
    // When synced, the contents must reach the disk before the rename; otherwise a power loss
    // could leave the new name on incomplete data.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && (!synced || ::fsync(fd) == 0);
    // close comes first in the expression so that the descriptor is released even after a failed
    // write; its own error also counts as a failed write.
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(tmp.c_str(), fullPath.c_str()) == 0;
    if (!ok) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (synced) syncDirectoryOf(fullPath);
    return true;
}

int FileUtils::removeStaleTemporaries(const std::string& fullPath) {
    namespace fs = std::filesystem;
    const fs::path file(fullPath);
    const std::string prefix = file.filename().string() + ".tmp-";
    // The minute of grace spares a temporary that another writer may still be filling.
    const auto staleBefore = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code ec;
    int removed = 0;
    // The error-code overloads keep a missing or unreadable folder from throwing; the loop just
    // ends and the count so far is returned.
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The 6 matches the characters mkstemp fills in. For save.plist the prefix is
        // save.plist.tmp-, 15 characters, so only names of exactly 21 qualify.
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code fileEc;
        // fileEc is tested last because a failed last_write_time returns the earliest possible
        // time, which would otherwise pass as stale.
        if (!it->is_regular_file(fileEc) || it->last_write_time(fileEc) > staleBefore || fileEc)
            continue;
        if (fs::remove(it->path(), fileEc)) ++removed;
    }
    return removed;
}

Dictionary* FileUtils::createDictionaryWithContentsOfFile(const std::string& path) const {
    return PlistReader::readDictionary(path);
}

Array* FileUtils::createArrayWithContentsOfFile(const std::string& path) const {
    return PlistReader::readArray(path);
}

bool FileUtils::writeToFile(Dictionary* dict, const std::string& fullPath) const {
    return PlistWriter::writeFile(dict, fullPath);
}

}  // namespace stage
