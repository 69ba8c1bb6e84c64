#include "engine/render/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <future>
#include <mutex>

namespace stage {

namespace {

const FcChar8* fc(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

FontFinder::FontFile fileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return {reinterpret_cast<const char*>(file), index};
}

std::mutex preparingLock;
std::future<void> preparing;  // its destructor waits, should no finder ever be made

void waitForPreparing() {
    std::lock_guard<std::mutex> hold(preparingLock);
    if (preparing.valid()) preparing.get();
}

}  // namespace

void FontFinder::prepareInBackground() {
    std::lock_guard<std::mutex> hold(preparingLock);
    static bool started = false;
    if (started) return;
    started = true;
    preparing = std::async(std::launch::async, [] { FcInit(); });
}

FontFinder::FontFinder() {
    waitForPreparing();
    FcInit();
    // The rasterizer that owns this finder outlives the process's exit, so
    // fontconfig's configuration is freed then on its own: nothing in the engine
    // holds fontconfig objects between calls, and leak checks stay clean.
    static const bool finishAtExit = std::atexit([] { FcFini(); }) == 0;
    (void)finishAtExit;
}

FontFinder::~FontFinder() {
    // Ended early (destroyInstance): the next finder starts fontconfig again.
    FcFini();
}

// Fontconfig always answers with something.
FontFinder::FontFile FontFinder::match(const std::string& name) {
    FcPattern* pattern = FcNameParse(fc(name));
    if (!pattern) return {};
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

std::vector<FontFinder::FontFile> FontFinder::withChar(char32_t cp) {
    std::vector<FontFile> out;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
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

}  // namespace stage
