#include "engine/render/FontFaceCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace stage {

namespace {

// The finder's name for the default face: a missing font file still gets
// readable text from it.
const char* const kDefaultFace = "sans-serif";

bool looksLikeFontFile(const std::string& name) {
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC"})
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ext) == 0) return true;
    return false;
}

}  // namespace

FontFaceCache::FontFaceCache() {
    if (FT_Init_FreeType(&library_) != 0) {
        log("FontRasterizer: FreeType cannot start; text will not render");
        library_ = nullptr;
    }
}

FontFaceCache::~FontFaceCache() {
    // Faces belong to the library, so they are closed before it. Faces handed out earlier are dead
    // after a clear.
    clear();
    if (library_) FT_Done_FreeType(library_);
}

void FontFaceCache::clear() {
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
    FileUtils* files = FileUtils::getInstance();
    std::string local = files->fullPathForFilename(name);
    // A bare name is also tried in the fonts folder; one with a slash is taken as a path already.
    if (local.empty() && name.find('/') == std::string::npos)
        local = files->fullPathForFilename("fonts/" + name);
    if (!local.empty()) {
        file = {local, 0};
    } else {
        if (looksLikeFontFile(name)) log("FontRasterizer: font file %s not found", name.c_str());
        file = finder_.match(looksLikeFontFile(name) ? kDefaultFace : name);
    }
    byName_[name] = file;
    return file;
}

FT_Face FontFaceCache::open(const FontFile& file) {
    if (file.first.empty() || !library_) return nullptr;
    auto it = faces_.find(file);
    if (it != faces_.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.first.c_str(), file.second, &face) != 0) {
        log("FontRasterizer: cannot open font %s", file.first.c_str());
        face = nullptr;
    } else {
        // Character lookups pass Unicode code points, so the face needs its Unicode map selected.
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    }
    // A null is stored as well, so a broken file is tried and logged only once.
    faces_[file] = face;
    return face;
}

std::string FontFaceCache::fileForName(const std::string& name) {
    return locate(name).first;
}

FT_Face FontFaceCache::faceForName(const std::string& name) {
    // A file that was located but cannot be opened still ends in the default face.
    if (FT_Face face = open(locate(name))) return face;
    return open(finder_.match(kDefaultFace));
}

FT_Face FontFaceCache::findFallback(char32_t cp) {
    // Faces that already stood in are asked first, which spares the finder's search. A face is
    // added only after this loop has missed it, so the list holds no duplicates.
    for (FT_Face f : fallbacks_)
        if (FT_Get_Char_Index(f, cp) != 0) return f;
    for (const auto& file : finder_.withChar(cp)) {
        FT_Face f = open(file);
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
    // The key leaves out the primary face because the search does not depend on it. A null entry
    // means no font has the character, and the search is not repeated.
    if (it == byChar_.end()) it = byChar_.emplace(cp, findFallback(cp)).first;
    return it->second ? it->second : primary;
}

}  // namespace stage
