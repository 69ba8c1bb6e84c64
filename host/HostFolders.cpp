/*
 * Keeps the host's folders under one root and copies pictures into them without overwriting. The
 * public folder methods create their folder on each call, so share and addToAlbum can copy
 * straight into it. File system errors come back as an empty path with a reason, or as an empty
 * listing, not as exceptions from these checks.
 */
#include "host/HostFolders.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace salon_host {

namespace fs = std::filesystem;

namespace {

// `dir`/`name`, or with " 2", " 3" ... before the extension when taken.
fs::path freeName(const fs::path& dir, const fs::path& name) {
    fs::path target = dir / name;
    std::error_code ec;
    // shot.png becomes "shot 2.png", then "shot 3.png". If the check itself fails, exists returns
    // false and the loop ends.
    for (int n = 2; fs::exists(target, ec); ++n)
        target = dir / (name.stem().string() + " " + std::to_string(n) + name.extension().string());
    return target;
}

std::string copyInto(const std::string& dir, const std::string& path, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "no picture at " + path;
        return {};
    }
    fs::path target = freeName(dir, fs::path(path).filename());
    // Without an overwrite option copy_file refuses an existing target, so a file that appears
    // after the name was chosen is kept.
    if (!fs::copy_file(path, target, ec)) {
        error = "cannot copy " + path + " to " + target.string() + " (" + ec.message() + ")";
        return {};
    }
    return target.string();
}

}  // namespace

std::string HostFolders::folder(const char* name) const {
    std::string dir = root_ + name + "/";
    std::error_code ec;
    // A failure is not reported here; it shows when a copy into the folder fails.
    fs::create_directories(dir, ec);
    return dir;
}

std::string HostFolders::temporary() const {
    return folder("tmp");
}

std::string HostFolders::album() const {
    return folder("album");
}

std::string HostFolders::outbox() const {
    return folder("outbox");
}

std::string HostFolders::share(const std::string& path, std::string& error) const {
    return copyInto(outbox(), path, error);
}

std::string HostFolders::addToAlbum(const std::string& path, std::string& error) const {
    std::error_code ec;
    const std::string dir = album();
    // Compares the folders themselves and not their spelling, so a picture already in the album is
    // not copied again.
    if (fs::equivalent(fs::path(path).parent_path(), dir, ec)) {
        if (fs::is_regular_file(path, ec)) return path;
        error = "no picture at " + path;
        return {};
    }
    return copyInto(dir, path, error);
}

int HostFolders::albumPictures() const {
    const std::string names = listing(album(), "");
    // Each listed name ends in one '|': "a.png|b.png|" counts as 2.
    return static_cast<int>(std::count(names.begin(), names.end(), '|'));
}

std::string HostFolders::listing(const std::string& folder, const std::string& suffix) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        // The size test comes first, as the subtraction would wrap round for a name shorter than
        // the suffix.
        if (name.size() >= suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(name);
    }
    // Directory order is unspecified; sorting gives the same text for the same files.
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) out += n + "|";
    return out;
}

}  // namespace salon_host
