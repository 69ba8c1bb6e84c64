/*
 * Resolves font names and single characters to opened FreeType faces, asking the engine's file
 * search first and fontconfig second. A name goes through locate to a path and face index, and
 * open turns that pair into a face; a character the primary face lacks goes through findFallback.
 * Results, failures included, are remembered in maps until clear, which closes the faces, so face
 * pointers handed out earlier are dead after it. Fontconfig may be started early on another
 * thread, and the constructor waits for that work before using it.
 */
#include "engine/render/FontFaceCache.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <future>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace stage {

namespace {

const FcChar8* fc(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

bool looksLikeFontFile(const std::string& name) {
    // The name must be longer than the extension, so a bare ".ttf" does not count, nor does a
    // mixed spelling such as ".Ttf".
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0) return true;
    return false;
}

std::pair<std::string, int> fileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    // The string belongs to the pattern, so it is copied into the result before the caller
    // destroys the pattern. An empty path means no file; a missing index stays 0, the first face.
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
}

// Fontconfig's best match for a name (it always answers with something).
std::pair<std::string, int> matchName(const std::string& name) {
    FcPattern* pattern = FcNameParse(fc(name));
    if (!pattern) return {};
    // Matching expects the configuration's rules and then the defaults to be filled in, so both
    // substitutions come before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return {};
    auto file = fileOf(match);
    FcPatternDestroy(match);
    return file;
}

// Scalable fonts whose character set holds cp, best first.
std::vector<std::pair<std::string, int>> fontsWithChar(char32_t cp) {
    std::vector<std::pair<std::string, int>> out;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    // The character set is only a preference in sorting, so the list also holds fonts without the
    // character and the loop tests each one. FcFalse keeps fonts that add no new coverage to those
    // before them.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    for (int i = 0; set && i < set->nfont; ++i) {
        FcCharSet* has = nullptr;
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
            FcCharSetHasChar(has, cp))
            out.push_back(fileOf(set->fonts[i]));
    }
    if (set) FcFontSetDestroy(set);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return out;
}

// Guards both the future and the started flag in prepareInBackground.
std::mutex preparingLock;
std::future<void> preparing;  // its destructor waits, should no cache ever be made

void waitForPreparing() {
    std::lock_guard<std::mutex> hold(preparingLock);
    // get leaves the future invalid, so later caches pass straight through.
    if (preparing.valid()) preparing.get();
}

}  // namespace

void FontFaceCache::prepareInBackground() {
    std::lock_guard<std::mutex> hold(preparingLock);
    static bool started = false;
    if (started) return;
    started = true;
    // The async policy forces a thread; a deferred task would run only when waited for and save no
    // time.
    preparing = std::async(std::launch::async, [] { FcInit(); });
}

FontFaceCache::FontFaceCache() {
    if (FT_Init_FreeType(&library_) != 0) {
        log("FontRasterizer: FreeType cannot start; text will not render");
        library_ = nullptr;
    }
    // Waiting first keeps two threads from initialising fontconfig at once. FcInit then has work
    // left only if nothing was prepared or an earlier cache shut fontconfig down.
    waitForPreparing();
    FcInit();
    // The rasterizer that owns this cache outlives the process's exit, so
    // fontconfig's configuration is freed then on its own: nothing in the engine
    // holds fontconfig objects between calls, and leak checks stay clean.
    static const bool finishAtExit = std::atexit([] { FcFini(); }) == 0;
    (void)finishAtExit;
}

FontFaceCache::~FontFaceCache() {
    // Faces go before the library, since FT_Done_FreeType destroys those still open and closing
    // them afterwards would free them twice.
    clear();
    if (library_) FT_Done_FreeType(library_);
    // Ended early (destroyInstance): the next cache starts fontconfig again.
    FcFini();
}

void FontFaceCache::clear() {
    // Null entries are files that failed to open. The faces in fallbacks_ and byChar_ are borrowed
    // from this map, so all are emptied together.
    for (auto& [file, face] : faces_)
        if (face) FT_Done_Face(face);
    faces_.clear();
    byName_.clear();
    fallbacks_.clear();
    byChar_.clear();
}

FontFaceCache::FontFile FontFaceCache::locate(const std::string& name) {
    auto it = byName_.find(name);
    if (it != byName_.end()) return it->second;
    FontFile file;
    std::string local = FileUtils::getInstance()->fullPathForFilename(name);
    // A bare name gets a second try in the fonts folder: "ec.ttf" is then looked up as
    // "fonts/ec.ttf". A name with a slash is taken as given.
    if (local.empty() && name.find('/') == std::string::npos)
        local = FileUtils::getInstance()->fullPathForFilename("fonts/" + name);
    if (!local.empty()) {
        file = {local, 0};
    } else {
        // A missing font file still gets readable text from the system's default face.
        if (looksLikeFontFile(name)) log("FontRasterizer: font file %s not found", name.c_str());
        file = matchName(looksLikeFontFile(name) ? "sans-serif" : name);
    }
    byName_[name] = file;
    return file;
}

FT_Face FontFaceCache::open(const FontFile& file) {
    if (file.first.empty() || !library_) return nullptr;
    // A remembered null is returned too, so a broken file is tried and logged once, until clear.
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.first.c_str(), file.second, &face) != 0) {
        log("FontRasterizer: cannot open font %s", file.first.c_str());
        face = nullptr;
    } else {
        // Lookups pass Unicode code points, so the face must be on its Unicode map for the indices
        // to be right.
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    }
    faces_[file] = face;
    return face;
}

std::string FontFaceCache::fileForName(const std::string& name) {
    return locate(name).first;
}

FT_Face FontFaceCache::faceForName(const std::string& name) {
    // Covers a file that was found but does not open, as well as a name that gave no file.
    if (FT_Face face = open(locate(name))) return face;
    return open(matchName("sans-serif"));
}

FT_Face FontFaceCache::findFallback(char32_t cp) {
    // Faces already found are asked first, which skips the costly font sort and lets one face
    // serve many characters.
    for (FT_Face f : fallbacks_)
        if (FT_Get_Char_Index(f, cp) != 0) return f;
    for (const auto& file : fontsWithChar(cp)) {
        FT_Face f = open(file);
        // The opened face is asked again, because fontconfig's character set and the face's
        // selected map need not agree.
        if (f && FT_IS_SCALABLE(f) && FT_Get_Char_Index(f, cp) != 0) {
            fallbacks_.push_back(f);
            return f;
        }
    }
    return nullptr;
}

FT_Face FontFaceCache::faceForChar(FT_Face primary, char32_t cp) {
    if (!primary || FT_Get_Char_Index(primary, cp) != 0) return primary;
    auto it = byChar_.find(cp);
    if (it == byChar_.end()) it = byChar_.emplace(cp, findFallback(cp)).first;
    return it->second ? it->second : primary;
}

}  // namespace stage
