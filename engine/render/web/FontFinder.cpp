#include "engine/render/FontFinder.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace stage {

namespace {

// A page has no fonts of the system to ask for: every name that is not one
// of the game's own font files is drawn with the game's own face, and the
// characters that face lacks come from the page's stand-in font (made by the
// build from the characters the game's text holds).
const char* kDefaultFont = "fonts/ec.ttf";
const char* kFallbackFont = "fonts/fallback.ttf";

}  // namespace

void FontFinder::prepareInBackground() {}

void FontFinder::rememberMatchesIn(const std::string&) {}

bool FontFinder::remembersMatches() {
    return false;
}

FontFinder::FontFinder() = default;

FontFinder::~FontFinder() = default;

FontFinder::FontFile FontFinder::match(const std::string&) {
    return {FileUtils::getInstance()->fullPathForFilename(kDefaultFont), 0};
}

std::vector<FontFinder::FontFile> FontFinder::withChar(char32_t) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(kFallbackFont);
    if (!path.empty()) return {{path, 0}};
    static bool told = false;
    if (!told) log("FontRasterizer: font file %s not found", kFallbackFont);
    told = true;
    return {};
}

}  // namespace stage
