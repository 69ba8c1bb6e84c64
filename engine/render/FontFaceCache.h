#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <string>
#include <vector>

#include "engine/render/FontFinder.h"

namespace stage {

// Opened FreeType faces by file, the file each font name resolves to (the
// game's own font files first, then what the finder offers), and the faces
// that stand in for characters a chosen face lacks. Used by FontRasterizer.
class FontFaceCache {
public:
    FontFaceCache();
    ~FontFaceCache();
    FontFaceCache(const FontFaceCache&) = delete;
    // Lets the finder read the system's font configuration on another thread,
    // e.g. while a GL driver loads; the first cache made waits for it.
    static void prepareInBackground() { FontFinder::prepareInBackground(); }
    FontFaceCache& operator=(const FontFaceCache&) = delete;

    // The face for a font name; null only when no font at all can be found.
    FT_Face faceForName(const std::string& name);
    std::string fileForName(const std::string& name);
    // `primary` when it has the character, else a face that has it, else `primary`.
    FT_Face faceForChar(FT_Face primary, char32_t cp);
    void clear();

private:
    using FontFile = FontFinder::FontFile;
    FontFile locate(const std::string& name);
    FT_Face open(const FontFile& file);
    FT_Face findFallback(char32_t cp);

    FontFinder finder_;
    FT_Library library_ = nullptr;
    std::map<FontFile, FT_Face> faces_;
    std::map<std::string, FontFile> byName_;
    std::vector<FT_Face> fallbacks_;  // in the order they were found
    std::map<char32_t, FT_Face> byChar_;
};

}  // namespace stage
