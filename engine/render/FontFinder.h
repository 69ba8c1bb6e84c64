#pragma once

#include <string>
#include <utility>
#include <vector>

namespace stage {

// Where fonts come from beyond the game's own files: the system's fonts
// through fontconfig on the desktop; the page, which has none to ask for,
// answers with the game's own faces. Used by FontFaceCache.
class FontFinder {
public:
    using FontFile = std::pair<std::string, int>;  // path, face index

    FontFinder();
    ~FontFinder();
    FontFinder(const FontFinder&) = delete;
    FontFinder& operator=(const FontFinder&) = delete;
    // Starts fontconfig reading its configuration and caches (several
    // milliseconds) on another thread, e.g. while a GL driver loads, then asks
    // it again for every kept answer (rememberMatchesIn); the first use of
    // fontconfig waits for it. Calls after the first do nothing.
    static void prepareInBackground();
    // Keeps fontconfig's answers for names in the file `path` (FontMatchMemo),
    // so that a later start finds its faces without fontconfig; "" keeps none.
    static void rememberMatchesIn(const std::string& path);
    // Whether answers are kept: fontconfig is then needed only for names and
    // characters met for the first time.
    static bool remembersMatches();

    // The best face for a font name; always some face while any font exists.
    FontFile match(const std::string& name);
    // Scalable faces that hold the character, best first.
    std::vector<FontFile> withChar(char32_t cp);
};

}  // namespace stage
