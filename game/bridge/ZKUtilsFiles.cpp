// File names, paths and folders.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "game/bridge/ZKUtils.h"

namespace {

// Takes file names apart, rebuilds them with numbers and suffixes, and reads or changes the files
// and folders behind them. The name helpers work on strings alone and touch no disk. Folder
// listing has two routes, a direct directory read and a question to the host, chosen by where the
// folder lies. Both routes append full paths to the caller's vector, which is put in order
// afterwards. File name lists are raw C memory, so each list has to go back with the count it was
// made with.
std::string str(const char* t) {
    return t ? t : "";
}

// A name the host hands us to join onto a folder: one plain entry, never a
// way out of the folder.
bool isPlainName(const std::string& name) {
    // The search for ".." covers the whole name, so "a..b" is refused as well as "..".
    return !name.empty() && name.find('/') == std::string::npos && name != "." &&
           name.find("..") == std::string::npos;
}

// Makes each missing folder of `path` with mode 0755.
void makeFolders(const std::string& path) {
    // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b". Results of
    // mkdir are ignored, so a folder that already exists does not stop the walk.
    for (size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        std::string prefix = path.substr(0, at);
        if (!prefix.empty()) mkdir(prefix.c_str(), 0755);
        // This must come before the loop step: npos + 1 is 0, and the search would start over.
        if (at == std::string::npos) break;
    }
}

// Appends the matching files directly inside the folder, in whatever order readdir gives. Names
// starting with a dot are skipped, and a folder that cannot be opened adds nothing.
void listFolder(const std::string& folder, const std::string& suffix,
                std::vector<std::string>& out) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name.empty() || name[0] == '.') continue;
        std::string path = folder + "/" + name;
        struct stat info {};
        // stat follows links, so a link to a folder is left out like a folder.
        if (stat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (ZKUtils::endWith(name, suffix)) out.push_back(path);
    }
    closedir(dir);
}

void listThroughHost(const std::string& folder, const std::string& suffix,
                     std::vector<std::string>& out) {
    std::string answer =
        ZKUtils::callaction_retstr(HostAction::ListFolder, (folder + "|" + suffix).c_str());
    size_t pos = 0;
    // A bar ends each name rather than parting two: "a.png|b.png|c" gives a.png and b.png, and the
    // unfinished "c" is dropped.
    for (size_t bar = answer.find('|'); bar != std::string::npos;
         pos = bar + 1, bar = answer.find('|', pos)) {
        std::string name = answer.substr(pos, bar - pos);
        if (name.empty()) continue;
        if (!isPlainName(name)) {
            stage::log("ZKUtils: getFolderFiles: refused the name [%s] listed in %s", name.c_str(),
                       folder.c_str());
            continue;
        }
        out.push_back(folder + "/" + name);
    }
}

}  // namespace

// The width is a minimum filled with zeros: "img", 7 and 3 give "img007.png", while a longer
// number is kept whole.
std::string ZKUtils::createFileName(const char* prefix, int n, int width, const char* extension) {
    return str(prefix) + stage::format("%0*d", width, n) + (extension ? extension : ".png");
}

std::string ZKUtils::createFileNameSuffix(const char* prefix, int a, int b, int width) {
    return str(prefix) + stage::format("%0*d-%0*d.png", width, a, width, b);
}

// Returns exactly count strings with no null at the end, or null for a count of zero or less. The
// caller owns them and frees them through deleteFileList.
char** ZKUtils::createFileList(const char* prefix, int count, int start, int width) {
    if (count <= 0) return nullptr;
    char** list = static_cast<char**>(std::calloc(static_cast<size_t>(count), sizeof(char*)));
    for (int i = 0; i < count; ++i)
        list[i] = strdup(createFileName(prefix, start + i, width, nullptr).c_str());
    return list;
}

void ZKUtils::deleteFileList(char** list, int count) {
    if (!list) return;
    // strdup and calloc allocate with malloc, so free is the match here, not delete.
    for (int i = 0; i < count; ++i) std::free(list[i]);
    std::free(list);
}

// Drops the last occurrence of the suffix and everything from there to the extension, so a tag
// goes with it: "a/pic_hd2.png" without "_hd" is "a/pic.png".
std::string ZKUtils::removeFileSuffix(const std::string& path, const std::string& suffix) {
    size_t at = suffix.empty() ? std::string::npos : path.rfind(suffix);
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (at == std::string::npos || dot == std::string::npos) return path;
    // A match that begins in the folder part is no suffix of the file name.
    if (slash != std::string::npos && at < slash) return path;
    if (at < dot) return path.substr(0, at) + path.substr(dot);
    return path.substr(0, at);
}

std::string ZKUtils::addFileSuffix(const std::string& path, const std::string& suffix,
                                   const std::string& tag) {
    // Removing the old suffix first keeps repeated calls from stacking: "pic_hd1.png" with "_hd"
    // and "2" becomes "pic_hd2.png".
    std::string plain = removeFileSuffix(path, suffix);
    size_t dot = plain.rfind('.');
    size_t slash = plain.rfind('/');
    // Without an extension of its own the name ends with the suffix.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return plain + suffix + tag;
    return plain.substr(0, dot) + suffix + tag + plain.substr(dot);
}

std::string ZKUtils::addFileSuffix(const std::string& path, const std::string& suffix, int tag) {
    return addFileSuffix(path, suffix, std::to_string(tag));
}

// Keeps the trailing slash, so this result followed by getFileName gives the path back.
std::string ZKUtils::getFilePath(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string ZKUtils::getFileName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the digits between the last slash and the last dot: "img/012.png" gives 12. A path without
// a slash, a stray character as in "img/12x.png", or a number too large for int gives -1.
int ZKUtils::getFileNameNo(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (slash == std::string::npos || dot == std::string::npos || dot < slash) return -1;
    int n = -1;
    const char* first = path.data() + slash + 1;
    const char* last = path.data() + dot;
    auto [end, error] = std::from_chars(first, last, n);
    return error == std::errc() && end == last && first != last ? n : -1;
}

bool ZKUtils::fileExists(const std::string& path) {
    return stage::FileUtils::getInstance()->isFileExist(path);
}

void ZKUtils::deleteFile(const std::string& path) {
    stage::FileUtils::getInstance()->removeFile(path);
}

void ZKUtils::copyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    // With an error_code the copy reports failure through ec instead of throwing a
    // filesystem_error, and ec is not passed on to the caller.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
}

std::string ZKUtils::getWritableFolderPath(const char* sub) {
    std::string path = stage::FileUtils::getInstance()->getWritablePath();
    if (!sub) return path;
    // Joined as it stands, with no slash put between the two parts.
    path += sub;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) makeFolders(path);
    return path;
}

std::string ZKUtils::getCachesFolderPath(const char* sub) {
    return getWritableFolderPath(sub);
}

void ZKUtils::getFolderFiles(const std::string& folder, std::vector<std::string>& out,
                             const std::string& suffix, int order) {
    // Only the host can list folders outside the application's own data.
    if (!startWith(folder, "/data/data/"))
        listThroughHost(folder, suffix, out);
    else
        listFolder(folder, suffix, out);
    // Sorting and reversing cover the whole vector, including entries the caller had in it before.
    // The sort compares characters, so "10.png" comes before "2.png".
    if (order == 1) std::sort(out.begin(), out.end());
    if (order == 2) std::reverse(out.begin(), out.end());
}
