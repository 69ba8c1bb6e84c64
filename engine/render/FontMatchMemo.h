#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace stage {

// Fontconfig's answers for font names, kept in a file, so that a start can
// open its first text's face before fontconfig has read its configuration
// (several milliseconds, which would otherwise come before the first frame).
// An answer is given back only while its font file is still the same (its
// size and time); FontFinder asks fontconfig again for every kept name once it
// is ready, and an answer that changed is kept for the next start.
//
// The file: one line per name, "name<TAB>path<TAB>index<TAB>size<TAB>time".
// Lines that do not read so are left out. Safe to use from several threads.
class FontMatchMemo {
public:
    using FontFile = std::pair<std::string, int>;  // path, face index

    // Reads the answers kept in `path`; "" keeps none and writes nothing.
    void setPath(const std::string& path);
    bool isEmpty();
    // The kept answer for `name` while its file is unchanged.
    std::optional<FontFile> find(const std::string& name);
    // Keeps `file` as the answer for `name`; the file is written when that
    // changes what it holds. Names with a tab or a line break are not kept.
    void put(const std::string& name, const FontFile& file);
    std::vector<std::string> names();

private:
    struct Entry {
        FontFile file;
        unsigned long long size = 0;
        long long time = 0;
    };
    static bool stampOf(const std::string& path, Entry& entry);
    void read();
    void write() const;

    std::mutex lock_;
    std::string path_;
    std::map<std::string, Entry> entries_;
};

}  // namespace stage
