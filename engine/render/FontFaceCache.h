#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace stage {

// Opened FreeType faces by file, the file each font name resolves to, and the
// faces that stand in for characters a chosen face lacks. Used by FontRasterizer.
class FontFaceCache {
public:
    FontFaceCache();
    ~FontFaceCache();
    FontFaceCache(const FontFaceCache&) = delete;
    // Starts fontconfig reading its configuration and caches (several
    // milliseconds) on another thread, e.g. while a GL driver loads; the first
    // cache made waits for it. Calls after the first do nothing.
    static void prepareInBackground();
    FontFaceCache& operator=(const FontFaceCache&) = delete;

    // The face for a font name; null only when no font at all can be found.
    FT_Face faceForName(const std::string& name);
    std::string fileForName(const std::string& name);
    // `primary` when it has the character, else a face that has it, else `primary`.
    FT_Face faceForChar(FT_Face primary, char32_t cp);
    void clear();

private:
    using FontFile = std::pair<std::string, int>;  // path, face index
    FontFile locate(const std::string& name);
    FT_Face open(const FontFile& file);
    FT_Face findFallback(char32_t cp);

    FT_Library library_ = nullptr;
    std::map<FontFile, FT_Face> faces_;
    std::map<std::string, FontFile> byName_;
    std::vector<FT_Face> fallbacks_;  // in the order they were found
    std::map<char32_t, FT_Face> byChar_;
};

}  // namespace stage
