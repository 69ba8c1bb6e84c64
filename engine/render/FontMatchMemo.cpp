/*
 * Holds a map from font name to font file and face index, each entry stamped with the file's size
 * and modification time, and mirrors it in a text file. setPath loads the map, find answers from
 * it after checking the stamp against the disk, and put adds to it and rewrites the whole file.
 * One mutex guards path_ and entries_: the public methods take it, while read and write rely on
 * their caller holding it.
 */
#include "engine/render/FontMatchMemo.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace stage {

namespace fs = std::filesystem;

// Uses the error_code overloads, so a missing file gives false instead of an exception, and entry
// is touched only when both queries succeed. The time is a raw tick count, fit only for comparing.
bool FontMatchMemo::stampOf(const std::string& path, Entry& entry) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) return false;
    const auto time = fs::last_write_time(path, ec);
    if (ec) return false;
    entry.size = size;
    entry.time = static_cast<long long>(time.time_since_epoch().count());
    return true;
}

void FontMatchMemo::setPath(const std::string& path) {
    std::lock_guard<std::mutex> hold(lock_);
    path_ = path;
    entries_.clear();
    read();
}

void FontMatchMemo::read() {
    std::ifstream in(path_);
    for (std::string line; in && std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, file, index, size, time;
        // The last field runs to the end of the line. When a name occurs twice, the later line
        // wins.
        if (!std::getline(fields, name, '\t') || !std::getline(fields, file, '\t') ||
            !std::getline(fields, index, '\t') || !std::getline(fields, size, '\t') ||
            !std::getline(fields, time) || name.empty() || file.empty())
            continue;
        try {
            Entry e{{file, std::stoi(index)}, std::stoull(size), std::stoll(time)};
            entries_[name] = e;
        } catch (const std::exception&) {
            // A line that does not read is as good as none.
        }
    }
}

void FontMatchMemo::write() const {
    if (path_.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path_).parent_path(), ec);
    // Written beside and renamed into place; not synced, as a lost file only
    // means asking fontconfig once more.
    const std::string partial = path_ + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::trunc);
        for (const auto& [name, e] : entries_)
            out << name << '\t' << e.file.first << '\t' << e.file.second << '\t' << e.size << '\t'
                << e.time << '\n';
        // Closed by hand so that a failed last flush, as on a full disk, shows in fail() while the
        // old file is still in place.
        out.close();
        if (out.fail()) {
            fs::remove(partial, ec);
            return;
        }
    }
    fs::rename(partial, path_, ec);
    if (ec) fs::remove(partial, ec);
}

bool FontMatchMemo::isEmpty() {
    std::lock_guard<std::mutex> hold(lock_);
    return entries_.empty();
}

std::optional<FontMatchMemo::FontFile> FontMatchMemo::find(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock_);
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    Entry now;
    // Compared for equality, so a file replaced by an older one counts as changed too. The stale
    // entry stays until put replaces it.
    if (!stampOf(it->second.file.first, now) || now.size != it->second.size ||
        now.time != it->second.time)
        return std::nullopt;
    return it->second.file;
}

void FontMatchMemo::put(const std::string& name, const FontFile& file) {
    if (name.find_first_of("\t\n\r") != std::string::npos ||
        file.first.find_first_of("\t\n\r") != std::string::npos || file.first.empty())
        return;
    Entry e{file};
    if (!stampOf(file.first, e)) return;
    std::lock_guard<std::mutex> hold(lock_);
    if (path_.empty()) return;
    auto it = entries_.find(name);
    // An equal answer returns before write, so confirming known names costs no file rewrite.
    if (it != entries_.end() && it->second.file == e.file && it->second.size == e.size &&
        it->second.time == e.time)
        return;
    entries_[name] = e;
    write();
}

// Returns a copy, so the caller can call put while going through the names without deadlock.
std::vector<std::string> FontMatchMemo::names() {
    std::lock_guard<std::mutex> hold(lock_);
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_) out.push_back(name);
    return out;
}

}  // namespace stage
