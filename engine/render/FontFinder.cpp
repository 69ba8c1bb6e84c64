#include "engine/render/FontFinder.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <future>
#include <mutex>

#include "engine/render/FontMatchMemo.h"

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

FontMatchMemo& memo() {
    static FontMatchMemo* kept = new FontMatchMemo();  // used up to the process's end
    return *kept;
}

// Nothing in the engine holds fontconfig objects between calls, so its
// configuration is freed at exit, once the background start is over: leak
// checks stay clean.
void finishAtExit() {
    static const bool registered = std::atexit([] {
                                       waitForPreparing();
                                       FcFini();
                                   }) == 0;
    (void)registered;
}

bool started = false;  // by the finder, for itself

void startFontconfig() {
    waitForPreparing();
    if (started) return;
    FcInit();
    finishAtExit();
    started = true;
}

// Fontconfig always answers with something.
FontFinder::FontFile askFontconfig(const std::string& name) {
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

}  // namespace

void FontFinder::prepareInBackground() {
    std::lock_guard<std::mutex> hold(preparingLock);
    static bool started = false;
    if (started) return;
    started = true;
    finishAtExit();
    preparing = std::async(std::launch::async, [] {
        FcInit();
        // A kept answer was given without asking; one that changed since (a
        // font added or taken away) is kept for the next start and the rest
        // of this one.
        for (const std::string& name : memo().names()) memo().put(name, askFontconfig(name));
    });
}

void FontFinder::rememberMatchesIn(const std::string& path) {
    memo().setPath(path);
}

bool FontFinder::remembersMatches() {
    return !memo().isEmpty();
}

FontFinder::FontFinder() = default;

FontFinder::~FontFinder() {
    // Ended early (destroyInstance): the next finder starts fontconfig again.
    waitForPreparing();
    if (started) FcFini();
    started = false;
}

FontFinder::FontFile FontFinder::match(const std::string& name) {
    if (auto kept = memo().find(name)) return *kept;
    startFontconfig();
    FontFile file = askFontconfig(name);
    memo().put(name, file);
    return file;
}

std::vector<FontFinder::FontFile> FontFinder::withChar(char32_t cp) {
    startFontconfig();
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
