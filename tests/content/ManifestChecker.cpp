/*
 * Checks resource files against a tab-separated manifest and collects the problems it finds
 * instead of stopping at the first. parse() turns lines into rows, expand() turns a row's pattern
 * and ranges into file names, and checkRow() passes the existing files to checkFile(), which picks
 * a checker by extension. The checkers read the row's semicolon-separated checks and report
 * through problem(). Picture heights are kept in heights_ by row, so they can be compared once all
 * of the row's files are read.
 */
#include "content/ManifestChecker.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/Scalar.h"
#include "engine/base/String.h"
#include "engine/fx/ArmatureData.h"
#include "engine/fx/ParticleConfig.h"
#include "engine/fx/ParticleTexture.h"
#include "engine/io/Image.h"
#include "engine/io/PlistReader.h"

namespace fs = std::filesystem;
using namespace stage;

namespace {

// getline() drops an empty last field, so it is added back when the text ends in the separator:
// "a;" gives "a" and "". A manifest line with an empty last column thus still has five. Empty text
// gives no fields at all.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, sep)) out.push_back(cur);
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

// rfind() with position 0 can match only at the very start, so the rest of the text isn't
// searched.
bool startsWith(const std::string& s, const std::string& p) {
    return s.rfind(p, 0) == 0;
}

// Returns what follows "key=" in the first entry that has it. A missing key and a key with nothing
// after the "=" both give an empty string, which callers take as "not asked for".
std::string value(const std::vector<std::string>& checks, const std::string& key) {
    for (const auto& c : checks)
        if (startsWith(c, key + "=")) return c.substr(key.size() + 1);
    return {};
}

// Compares whole entries, so "alpha" is not found in "alpha=1".
bool has(const std::vector<std::string>& checks, const std::string& key) {
    return std::find(checks.begin(), checks.end(), key) != checks.end();
}

// Fills the placeholders from left to right, whichever of %i and %d comes first. npos is the
// largest size_t, so min() picks the one that exists. "a%i_%d.png" with 2 and 5 gives "a2_5.png".
// Surplus numbers are ignored, and surplus placeholders stay in the name.
std::string fill(std::string pattern, const std::vector<int>& nums) {
    for (int n : nums) {
        size_t i = pattern.find("%i");
        size_t d = pattern.find("%d");
        size_t at = std::min(i, d);
        if (at == std::string::npos) break;
        pattern.replace(at, 2, std::to_string(n));
    }
    return pattern;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Reads "640x960" as 640 and 960. Empty text gives false, so a size check that the row doesn't
// name is skipped by its caller.
bool parseSize(const std::string& s, int& w, int& h) {
    return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2;
}

// SDL_mixer on the dummy output, opened at the first sound and kept to the end
// of the run (opening and closing the output takes a while).
class Mixer {
public:
    Mixer() {
        // The last argument 0 keeps a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        Mix_Init(MIX_INIT_MP3);
        open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    ~Mixer() {
        if (open_) Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool isOpen() const { return open_; }

    // Seconds of the file decoded whole by the mp3 decoder, or a negative value
    // when the mp3 decoder does not take it.
    static double mp3Seconds(const std::string& path) {
        // Naming MUS_MP3 keeps SDL_mixer from guessing another format. This load only tests that
        // the mp3 decoder takes the file; the length comes from the second load below. The final 1
        // makes SDL_mixer close the stream itself.
        Mix_Music* music = Mix_LoadMUSType_RW(SDL_RWFromFile(path.c_str(), "rb"), MUS_MP3, 1);
        if (!music) return -1;
        Mix_FreeMusic(music);
        Mix_Chunk* pcm = Mix_LoadWAV(path.c_str());
        if (!pcm) return -1;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        // Mix_LoadWAV() converts to the output's format, so the length follows from the opened
        // output's rate and channels, not the file's. In 16-bit stereo a frame is 4 bytes, so at
        // 44100 Hz 176400 bytes last 1 second.
        const double frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        const double secs = pcm->alen / frameBytes / rate;
        Mix_FreeChunk(pcm);
        return secs;
    }

private:
    bool open_ = false;
};

}  // namespace

ManifestChecker::ManifestChecker(std::string resourceRoot, std::map<int, int> listCounts)
    : root_(std::move(resourceRoot)), counts_(std::move(listCounts)) {}

// Reads the number of entries of each numbered list. Keys must be numbers, as std::stoi() throws
// on others, and an unreadable file gives an empty map. Only plain ints leave the function, so the
// result doesn't depend on objects in the pool.
std::map<int, int> ManifestChecker::readListCounts(const std::string& resourceRoot) {
    AutoreleasePool pool;
    std::map<int, int> out;
    Dictionary* d = PlistReader::readDictionary(resourceRoot + "/datalist/toolVariants.plist");
    if (!d) return out;
    for (const auto& key : d->allKeys()) out[std::stoi(key)] = d->intForKey(key);
    return out;
}

void ManifestChecker::problem(const std::string& name, const std::string& what) {
    problems_.push_back(name + ": " + what);
}

std::vector<ManifestChecker::Row> ManifestChecker::parse(const std::string& text) {
    std::vector<Row> rows;
    int n = 0;
    for (const auto& line : split(text, '\n')) {
        // Counted before blank and comment lines are skipped, so the number matches the file in
        // messages. It also serves as the row's key in heights_.
        ++n;
        if (line.empty() || line[0] == '#') continue;
        auto f = split(line, '\t');
        if (f.size() != 5) {
            problem("manifest line " + std::to_string(n), "expected 5 tab-separated columns");
            continue;
        }
        rows.push_back({n, f[0], f[1], f[2], f[3], f[4]});
    }
    return rows;
}

// Accepts two forms and returns both ends inclusive. "2-5" is taken as it stands. "@3" means the
// entries of list 3, and "@3+" the same without entry 0: with 12 entries they give 0 to 11 and 1
// to 11. An unknown list or a reversed range returns false.
bool ManifestChecker::rangeOf(const std::string& text, int& lo, int& hi) {
    if (startsWith(text, "@")) {
        bool fromOne = text.back() == '+';
        int list = std::atoi(text.c_str() + 1);
        auto it = counts_.find(list);
        if (it == counts_.end()) return false;
        lo = fromOne ? 1 : 0;
        hi = it->second - 1;
        return true;
    }
    return std::sscanf(text.c_str(), "%d-%d", &lo, &hi) == 2 && lo <= hi;
}

// Builds every combination of the row's ranges, with the last number varying fastest: "0-1;3-4"
// gives 0,3 then 0,4 then 1,3 then 1,4. One bad range is reported and leaves the row without
// files. The numbers are returned beside each name for the checks that need them.
std::vector<std::pair<std::string, std::vector<int>>> ManifestChecker::expand(const Row& row) {
    // Starts with one empty combination, not none, so a row with "-" for its ranges yields its
    // pattern once.
    std::vector<std::vector<int>> combos{{}};
    if (row.ranges != "-") {
        for (const auto& text : split(row.ranges, ';')) {
            int lo = 0, hi = -1;
            if (!rangeOf(text, lo, hi)) {
                problem(row.pattern, "bad range \"" + text + "\"");
                return {};
            }
            std::vector<std::vector<int>> next;
            for (const auto& c : combos)
                for (int v = lo; v <= hi; ++v) {
                    auto e = c;
                    e.push_back(v);
                    next.push_back(e);
                }
            combos = next;
        }
    }
    std::vector<std::pair<std::string, std::vector<int>>> out;
    for (const auto& c : combos) out.emplace_back(fill(row.pattern, c), c);
    return out;
}

// Missing files are a problem only for rows marked "ours"; for other sources they are passed over
// and not counted in filesChecked_. The "rising" check has to come after the loop, because
// checkPicture() fills heights_ during it.
void ManifestChecker::checkRow(const Row& row) {
    if (row.source == "player") return;
    for (const auto& [name, nums] : expand(row)) {
        std::string path = root_ + "/" + row.folder + "/" + name;
        if (!fs::exists(path)) {
            if (row.source == "ours") problem(row.folder + "/" + name, "missing");
            continue;
        }
        ++filesChecked_;
        checkFile(row, name, nums, path);
    }
    auto checks = split(row.checks, ';');
    if (!has(checks, "rising")) return;
    // heights must grow along the last number (a longer piece hangs lower)
    std::map<std::vector<int>, std::vector<std::pair<int, int>>> groups;
    for (const auto& [nums, h] : heights_[row.line]) {
        // Splits off the last number, so a rising row needs at least one range. The numbers 2,5
        // with height 300 go into group 2 as the pair 5,300.
        std::vector<int> key(nums.begin(), nums.end() - 1);
        groups[key].emplace_back(nums.back(), h);
    }
    for (auto& [key, list] : groups) {
        std::sort(list.begin(), list.end());
        // Each picture is compared with the one before it in number order, and equal heights count
        // as a problem: 120, 150, 150 for lengths 1 to 3 reports length 3. A picture that was
        // absent or didn't decode has no height and is left out.
        for (size_t i = 1; i < list.size(); ++i)
            if (list[i].second <= list[i - 1].second)
                problem(fill(row.pattern,
                             [&] {
                                 auto k = key;
                                 k.push_back(list[i].first);
                                 return k;
                             }()),
                        "not taller than the next shorter length");
    }
}

// The extension alone decides the checker and is compared with its case, so ".PNG" is reported as
// an unknown kind.
void ManifestChecker::checkFile(const Row& row, const std::string& name,
                                const std::vector<int>& nums, const std::string& path) {
    auto checks = split(row.checks, ';');
    auto ext = fs::path(name).extension().string();
    if (ext == ".png" || ext == ".jpg")
        checkPicture(row, name, nums, path, checks);
    else if (ext == ".plist")
        checkPlist(name, path, checks);
    else if (ext == ".ExportJson")
        checkArmature(name, path, value(checks, "armature"));
    else if (ext == ".mp3")
        checkSound(name, path, checks);
    else if (ext == ".ttf")
        checkFont(name, path);
    else
        problem(name, "unknown kind of file");
}

// Each check runs only if the row names it, and several can report on the same picture. A picture
// that doesn't decode returns before its height is stored, which keeps it out of the "rising"
// comparison.
void ManifestChecker::checkPicture(const Row& row, const std::string& name,
                                   const std::vector<int>& nums, const std::string& path,
                                   const std::vector<std::string>& checks) {
    Image img;
    if (!img.initWithImageFile(path)) {
        problem(name, "does not decode");
        return;
    }
    const int w = img.getWidth(), h = img.getHeight();
    heights_[row.line][nums] = h;
    int ew = 0, eh = 0;
    if (parseSize(value(checks, "size"), ew, eh) && (w != ew || h != eh))
        problem(name, "is " + std::to_string(w) + "x" + std::to_string(h) + ", expected " +
                          std::to_string(ew) + "x" + std::to_string(eh));
    // Either side being too small is enough to report, and likewise either side being too large
    // for maxsize.
    if (parseSize(value(checks, "minsize"), ew, eh) && (w < ew || h < eh))
        problem(name, "is " + std::to_string(w) + "x" + std::to_string(h) + ", smaller than " +
                          std::to_string(ew) + "x" + std::to_string(eh));
    if (parseSize(value(checks, "maxsize"), ew, eh) && (w > ew || h > eh))
        problem(name, "is " + std::to_string(w) + "x" + std::to_string(h) + ", larger than " +
                          std::to_string(ew) + "x" + std::to_string(eh));
    std::string mw = value(checks, "minwidth");
    if (!mw.empty() && w < std::stoi(mw)) problem(name, "narrower than " + mw);

    long opaque = 0, clearPx = 0;
    const unsigned char* px = img.getData();
    // Starts at byte 3 and steps by 4 to read just the alpha of each RGBA pixel. The two counts
    // overlap: alpha 51 to 254 adds to both.
    for (size_t i = 3; i < img.getDataLen(); i += 4) {
        opaque += px[i] > 50;
        clearPx += px[i] < 255;
    }
    if (has(checks, "alpha") && (!img.hasAlpha() || clearPx == 0))
        problem(name, "has no transparent pixels");
    if (has(checks, "alpha") && opaque == 0) problem(name, "is empty");
    // A single pixel with alpha 254 is enough to fail this.
    if (has(checks, "opaque") && clearPx != 0) problem(name, "is not opaque");

    std::string same = value(checks, "same");
    if (!same.empty()) {
        // The partner's name is filled with this picture's own numbers and looked for in the same
        // folder. Only the sizes are compared, not the pixels.
        std::string other = fill(same, nums);
        Image ref;
        if (!ref.initWithImageFile(root_ + "/" + row.folder + "/" + other))
            problem(name, "its partner " + other + " does not decode");
        else if (ref.getWidth() != w || ref.getHeight() != h)
            problem(name, "differs in size from " + other);
    }
    bool anyWindow = false;
    for (const auto& c : checks) {
        // clear= is measured from the bottom-left corner, clearTR= from the top-right
        // corner (a hair piece's hanging point), clearTC= from the top centre
        size_t eq = c.find('=');
        std::string key = c.substr(0, eq);
        if (eq == std::string::npos || (key != "clear" && key != "clearTR" && key != "clearTC"))
            continue;
        int rx, ry, rw, rh;
        if (std::sscanf(c.c_str() + eq + 1, "%d:%d:%d:%d", &rx, &ry, &rw, &rh) != 4) {
            problem(name, "bad clear rectangle " + c);
            continue;
        }
        if (key == "clear") anyWindow = true;
        // Shifts the rectangle so that x counts from the left edge and y upwards from the bottom,
        // whichever corner it was given from. In a 200x300 picture, clearTR=-50:-80:40:60 becomes
        // x 150 to 190 and y 220 to 280.
        if (key == "clearTR") rx += w;
        if (key == "clearTC") rx += w / 2;
        if (key != "clear") ry += h;
        // the window's frame may overlap its border a little
        int m = std::max(10, std::min(rw, rh) * 12 / 100);
        int seen = 0;
        // y counts upwards but the picture's rows count from the top, hence the flip in
        // getPixel(): with height 300, y 0 reads row 299. Alpha up to 8 still passes as
        // see-through.
        for (int y = ry + m; y < ry + rh - m; ++y)
            for (int x = rx + m; x < rx + rw - m; ++x)
                if (img.getPixel(x, h - 1 - y).a > 8) ++seen;
        if (seen) problem(name, "area " + c.substr(eq + 1) + " is not see-through");
    }
    // a window needs something around it: at least a twentieth of the picture
    if (anyWindow && opaque < static_cast<long>(w) * h / 20)
        problem(name, "has windows but hardly anything around them");
}

// The root may be a dictionary or an array, so both casts are tried and each block tests the one
// it needs. A file can carry several checks, but a wrong root in "tips" or "particle" returns and
// skips whatever follows.
void ManifestChecker::checkPlist(const std::string& name, const std::string& path,
                                 const std::vector<std::string>& checks) {
    AutoreleasePool pool;
    Ref* root = PlistReader::readFile(path);
    if (!root) {
        problem(name, "does not parse");
        return;
    }
    auto* dict = dynamic_cast<Dictionary*>(root);
    auto* array = dynamic_cast<Array*>(root);
    if (has(checks, "colours")) {
        // The pattern allows up to 999 per part, so the limit of 255 is tested separately:
        // "255|0|128" passes, while "300|0|0" matches the pattern but is still reported.
        static const std::regex rgb("(\\d{1,3})\\|(\\d{1,3})\\|(\\d{1,3})");
        for (int list = 1; list <= 3; ++list) {
            auto* table = dict ? dict->get<Dictionary>("colVal-" + std::to_string(list)) : nullptr;
            if (!table) {
                problem(name, "has no colVal-" + std::to_string(list));
                continue;
            }
            int first = list == 1 ? 0 : 1;  // entry 0 of pen and spray is the eraser
            // The number of entries comes from the list counts, not from this table, so the
            // colours have to cover the whole list.
            for (int i = first; i < counts_[list]; ++i) {
                std::smatch m;
                std::string v = table->valueForKey(std::to_string(i));
                if (!std::regex_match(v, m, rgb) || std::stoi(m[1]) > 255 ||
                    std::stoi(m[2]) > 255 || std::stoi(m[3]) > 255)
                    problem(name, "colVal-" + std::to_string(list) + " entry " + std::to_string(i) +
                                      " is \"" + v + "\"");
            }
        }
        auto* spray = dict ? dict->get<Dictionary>("colVal-3") : nullptr;
        bool m1 = false, m2 = false;
        // The markers may stand at any entry from 1 on. Without the table both flags stay false,
        // and this is reported besides the missing list.
        for (int i = 1; spray && i < counts_[3]; ++i) {
            m1 |= spray->valueForKey(std::to_string(i)) == "1|1|1";
            m2 |= spray->valueForKey(std::to_string(i)) == "2|2|2";
        }
        if (!m1 || !m2) problem(name, "spray list lacks the two multicolour markers");
    }
    if (has(checks, "tips")) {
        if (!array || array->count() != 18) {
            problem(name, "is not an array of 18 tips");
            return;
        }
        for (size_t i = 0; i < array->count(); ++i) {
            auto* tip = array->at<Dictionary>(i);
            char key[32];
            // The sound numbers start at 8 and are padded to three digits: tip 0 needs
            // "Copymode:008" and tip 17 "Copymode:025".
            std::snprintf(key, sizeof key, "Copymode:%03d", static_cast<int>(i) + 8);
            if (!tip || tip->valueForKey("en").empty() || tip->valueForKey("zh").empty() ||
                tip->valueForKey("sound") != key ||
                std::atof(tip->valueForKey("delay").c_str()) <= 0)
                problem(name, "tip " + std::to_string(i) + " lacks a text, its sound " + key +
                                  " or a delay");
        }
    }
    if (has(checks, "variants")) {
        // Tests the counts given to the constructor, not the parsed file. operator[] yields 0 for
        // a list without a count, so that one is reported as too short as well.
        for (int list = 1; list <= 15; ++list)
            if (counts_[list] < 2) problem(name, "list " + std::to_string(list) + " is too short");
        if (counts_[1] != 3) problem(name, "the skin list must have the three skins");
    }
    if (has(checks, "particle")) {
        if (!dict) {
            problem(name, "is not a dictionary");
            return;
        }
        for (const char* key : {"emitterType", "maxParticles", "duration", "particleLifespan",
                                "startParticleSize", "blendFuncSource", "blendFuncDestination"})
            if (!dict->objectForKey(key)) problem(name, std::string("lacks ") + key);
        ParticleConfig cfg = ParticleConfig::fromDictionary(*dict);
        if (cfg.maxParticles <= 0 || cfg.life <= 0) problem(name, "emits nothing");
        // Either an embedded or a separate texture is enough, but each one named must decode, even
        // when the other works.
        bool textured = false;
        if (!cfg.textureImageData.empty()) {
            std::vector<unsigned char> zipped, png;
            Image tex;
            // The embedded picture is base64 text around compressed data around an image file. The
            // && chain stops at the first layer that fails.
            if (decodeBase64(cfg.textureImageData, zipped) && inflateData(zipped, png) &&
                tex.initWithImageData(png.data(), png.size()))
                textured = true;
            else
                problem(name, "embedded texture does not decode");
        }
        if (!cfg.textureFileName.empty()) {
            Image tex;
            if (tex.initWithImageFile(root_ + "/particles/" + cfg.textureFileName))
                textured = true;
            else
                problem(name, "texture " + cfg.textureFileName + " does not decode");
        }
        if (!textured) problem(name, "has no texture");
    }
}

void ManifestChecker::checkArmature(const std::string& name, const std::string& path,
                                    const std::string& text) {
    // Expects name, bones and movements, the last two separated by bars, as in
    // "girl:head|arm:idle|walk". "girl::" is accepted too and asks for no particular bone or
    // movement, because split() keeps the empty parts.
    auto parts = split(text, ':');
    if (parts.size() != 3) {
        problem(name, "manifest row lacks armature=<name>:<bones>:<movements>");
        return;
    }
    auto list = parseArmatureFile(readText(path), name);
    ArmatureDataPtr arm;
    for (const auto& a : list)
        if (a->name == parts[0]) arm = a;
    if (!arm) {
        problem(name, "has no armature \"" + parts[0] + "\"");
        return;
    }
    for (const auto& bone : split(parts[1], '|'))
        if (!bone.empty() && !arm->findBone(bone)) problem(name, "lacks bone " + bone);
    for (const auto& mv : split(parts[2], '|'))
        if (!mv.empty() && arm->findMovement(mv) < 0) problem(name, "lacks movement " + mv);
    if (arm->movements.empty()) problem(name, "has no movement");
    // Looks through the displays of all bones, not just those named in the manifest, and tests
    // only that each picture exists.
    for (const auto& bone : arm->bones)
        for (const auto& d : bone.displays)
            if (!d.image.empty() && !fs::exists(root_ + "/image/" + d.image))
                problem(name, "shows missing picture " + d.image);
}

void ManifestChecker::checkSound(const std::string& name, const std::string& path,
                                 const std::vector<std::string>& checks) {
    static const Mixer mixer;
    if (!mixer.isOpen()) {
        problem(name, std::string("cannot be decoded: no sound decoder (") + Mix_GetError() + ")");
        return;
    }
    double secs = Mixer::mp3Seconds(path);
    if (secs < 0) {
        problem(name, "is not an mp3 stream");
        return;
    }
    // This floor holds for every sound; mindur asks for more where a row needs it. With
    // mindur=1.5, a sound of 1.2 seconds is reported.
    if (secs < 0.03) problem(name, "is too short to hear");
    std::string min = value(checks, "mindur");
    if (!min.empty() && secs < std::atof(min.c_str()))
        problem(name, "lasts " + std::to_string(secs) + " s, less than " + min);
}

void ManifestChecker::checkFont(const std::string& name, const std::string& path) {
    FT_Library lib;
    // FreeType returns 0 for success, so a true condition means the call failed.
    if (FT_Init_FreeType(&lib)) {
        problem(name, "FreeType does not start");
        return;
    }
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face)) {
        problem(name, "is not a font FreeType can read");
    } else {
        // Glyph index 0 means the font has no glyph for the character. 'A' stands in for the whole
        // alphabet, together with a minimum of 100 glyphs.
        if (face->num_glyphs < 100 || FT_Get_Char_Index(face, 'A') == 0)
            problem(name, "lacks the Latin letters");
        FT_Done_Face(face);
    }
    // Reached whether or not the face opened; a face that did open has been released before its
    // library.
    FT_Done_FreeType(lib);
}
