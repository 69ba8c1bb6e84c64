// The model's side of the levels: writing the current look as a level's
// target files and rating the look against them.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "game/model/HairSprite.h"
#include "game/model/HeadDressSprite.h"
#include "game/model/ModelSprite.h"
#include "game/model/PixelQueries.h"

namespace {

using stage::Point;

// One table serves both directions: outputSetting() writes each getter's value under its key, and
// getCurvalWithKey() finds the getter again by that key when rating.
struct LayerKey {
    const char* key;
    int (ModelSprite::*getter)() const;
};

// In the order the level file lists them.
const LayerKey kLayerKeys[] = {
    {"cp_lipgloss", &ModelSprite::getLipglossIdx}, {"cp_eyebrow", &ModelSprite::getEyebrowIdx},
    {"cp_pupil", &ModelSprite::getPupilIdx},       {"cp_eyeshadow", &ModelSprite::getEyeshadowIdx},
    {"cp_eyelash", &ModelSprite::getEyelashIdx},   {"cp_hat", &ModelSprite::getHatIdx},
    {"cp_earring", &ModelSprite::getEarringIdx},   {"cp_necklace", &ModelSprite::getNecklaceIdx},
    {"cp_rouge", &ModelSprite::getRougeIdx},       {"cp_clothes", &ModelSprite::getClothesIdx},
};

// The exported picture's size and the scale of the hair in it. Rating takes its size from the
// saved picture but draws with the same scale, so changing the scale makes existing level pictures
// stop matching.
constexpr int kHairPicWidth = 250;
constexpr int kHairPicHeight = 300;
constexpr float kHairPicScale = 0.3f;
// How far a worn headdress may be from its target, on each axis and in scale; the limits
// themselves still match.
constexpr float kHeaddressReach = 40;
constexpr float kHeaddressScaleReach = 0.5f;
// The share of equal pixels the hair picture needs; the last level is kinder.
constexpr float kSameRate = 0.93f;
constexpr float kSameRateLastLevel = 0.9f;
constexpr int kLastLevel = 17;

stage::String* text(const std::string& value) {
    return stage::String::create(value);
}

// Draws every visible piece, in hair-array order, small and without its
// highlight, hanging from `hang`; the pieces themselves stay where they are.
void drawHair(ModelSprite* model, stage::RenderTexture* canvas, const Point& hang) {
    stage::Array* hair = model->getHairArray();
    if (!hair) return;
    for (size_t i = 0; i < hair->count(); ++i) {
        HairSprite* piece = model->getHair(i);
        if (!piece || !piece->isVisible()) continue;
        // The highlight is switched off around the draw so that it does not enter the compared
        // pixels.
        piece->setLightShow(false);
        canvas->drawNode(
            piece, piece->transformAt(hang, kHairPicScale, kHairPicScale, piece->getAnchorPoint()));
        piece->setLightShow(true);
    }
}

// The values are stored as text, which the readers below parse back. Rating uses the index,
// position and scale; rotation and flip are recorded but not compared.
stage::Dictionary* headdressEntry(HeadDressSprite* headdress) {
    stage::Dictionary* entry = stage::Dictionary::create();
    const Point at = headdress->getPosition();
    entry->setObject(text(stage::format("%d", headdress->getHeaddressIdx())), "hd_idx");
    entry->setObject(text(stage::format("{%f,%f}", at.x, at.y)), "hd_ps");
    entry->setObject(text(stage::format("%f", headdress->getScale())), "hd_scale");
    entry->setObject(text(stage::format("%f", headdress->getRotation())), "hd_rotation");
    entry->setObject(text(headdress->isFlipX() ? "true" : "false"), "hd_flipx");
    return entry;
}

// "{x,y}" as written by the export; (0, 0) for anything else.
Point pointFromString(const stage::String* value) {
    float x = 0, y = 0;
    // Both numbers must be read: "{120.5,800}" gives (120.5, 800), while "{120.5}" converts only
    // one and gives the origin.
    if (!value || std::sscanf(value->getCString(), " {%f ,%f }", &x, &y) != 2) return {};
    return {x, y};
}

float floatOf(stage::Dictionary* entry, const char* key) {
    stage::String* value = entry->stringForKey(key);
    return value ? value->floatValue() : 0;
}

int intOf(stage::Dictionary* entry, const char* key) {
    stage::String* value = entry->stringForKey(key);
    return value ? value->intValue() : 0;
}

// The running score: total counts the things compared and match those that agree. Each step raises
// total by at least as much as match, so the final share cannot pass 1.
struct Counts {
    int match = 0;
    int total = 0;
};

// A layer that is 0 in both the file and the look is not counted at all, so bare layers earn
// nothing. Target 3 with 3 worn adds one to both counts; 3 against 0, or 0 against 2, adds to
// total only.
void countLayers(ModelSprite* model, stage::Dictionary* file, Counts& c) {
    for (const auto& [key, value] : *file) {
        // The file also holds the hair and headdress arrays under their own keys; the cast passes
        // over them, and they are counted separately.
        auto* target = dynamic_cast<stage::String*>(value);
        if (!target) continue;
        const int want = target->intValue();
        const int have = model->getCurvalWithKey(key.c_str());
        if (want != have) {
            ++c.total;
        } else if (want != 0) {
            ++c.total;
            ++c.match;
        }
    }
}

// Entries and pieces are paired by index, so the order of the hair array matters. Pieces beyond
// the last entry are not counted.
void countHair(ModelSprite* model, stage::Dictionary* file, Counts& c) {
    auto* entries = file->get<stage::Array>("cp_hairArray");
    if (!entries) return;
    stage::Array* hair = model->getHairArray();
    const size_t pieces = hair ? hair->count() : 0;
    for (size_t i = 0; i < entries->count(); ++i) {
        // An entry without a piece is left out before total is raised, so it does not lower the
        // score.
        if (i >= pieces) {
            stage::log("checkPointResult: hair entry %zu has no piece (the model has %zu), ignored",
                       i, pieces);
            continue;
        }
        ++c.total;
        if (model->getHair(i)->checkReulst(entries->at<stage::Dictionary>(i))) ++c.match;
    }
}

// "result.png" is replaced by every rating: written quickly and not synced,
// which would cost more than the whole comparison. A rating cut short (the
// game killed) leaves its temporary; the next one removes it.
bool writeScratchPicture(stage::RenderTexture* canvas, const std::string& path) {
    stage::FileUtils::removeStaleTemporaries(path);
    stage::Image* img = canvas->newImage(true);
    if (!img) return false;
    // The canvas holds premultiplied colour while PNG stores straight alpha, so the colour is
    // divided back before saving.
    img->unpremultiplyAlpha();
    stage::Image::WriteOptions options;
    options.fast = true;
    options.synced = false;
    const bool ok = img->saveToFile(path, options);
    img->release();
    return ok;
}

// The share of equal pixels between the target hair picture and the model's
// hair as drawn now, both through a PNG round trip; -1 without a target.
float hairSameRate(ModelSprite* model, int level) {
    const std::string targetName = stage::format("hairPic%d.png", level);
    stage::Sprite* target = stage::Sprite::create(targetName);
    // -1 is kept apart from 0 because the caller ends the whole rating on a negative rate, whereas
    // the 0 returned by later failures only loses the hair point.
    if (!target || !target->getTexture()) return -1;
    const stage::Rect box = target->getBoundingBox();
    const int w = static_cast<int>(box.size.width);
    const int h = static_cast<int>(box.size.height);
    stage::RenderTexture* a = stage::RenderTexture::create(w, h);
    stage::RenderTexture* b = stage::RenderTexture::create(w, h);
    if (!a || !b) return -1;
    const Point middle(box.size.width * 0.5f, box.size.height * 0.5f);
    a->beginWithClear(0, 0, 0, 0);
    a->drawNode(target, target->transformAt(middle));
    a->end();

    b->beginWithClear(0, 0, 0, 0);
    // The hair hangs from the top middle, as in outputSetting(): (125, 300) on a 250 x 300
    // picture. The two points must agree, or the same look would be shifted against its target.
    drawHair(model, b, Point(box.size.width * 0.5f, box.size.height));
    b->end();
    // The target went through a PNG file; so does the look, to be compared alike.
    const std::string resultPath =
        stage::FileUtils::getInstance()->getWritablePath() + "result.png";
    if (!writeScratchPicture(b, resultPath)) {
        stage::log("checkPointResult: cannot write %s", resultPath.c_str());
        return 0;
    }
    // The cache would hand back the picture of the previous rating.
    stage::TextureCache::getInstance()->removeTextureForKey(resultPath);
    stage::Sprite* written = stage::Sprite::create(resultPath);
    if (!written) return 0;
    // The canvas is reused and still holds the direct drawing; without clearing, the translucent
    // edges of the reloaded picture would blend over it.
    b->clear(0, 0, 0, 0);
    b->begin();
    b->drawNode(written, written->transformAt(middle));
    b->end();
    stage::TextureCache::getInstance()->removeTextureForKey(resultPath);
    // An author may write the level again in this run; read it afresh next time.
    stage::TextureCache::getInstance()->removeTextureForKey(
        stage::FileUtils::getInstance()->fullPathForFilename(targetName));
    return compareTexture(a, b);
}

// With either side empty, every headdress on the other counts as a miss: three targets and none
// worn add 3 to total. Otherwise the larger count is added, so surplus ornaments cost as much as
// missing ones: three targets and five worn add 5, with at most 3 matches.
void countHeaddresses(ModelSprite* model, stage::Dictionary* file, Counts& c) {
    auto* targets = file->get<stage::Array>("cp_headdressArray");
    stage::Array* worn = model->getHeaddressArray();
    const int t = targets ? static_cast<int>(targets->count()) : 0;
    const int m = worn ? static_cast<int>(worn->count()) : 0;
    if (t == 0 || m == 0) {
        c.total += t + m;
        return;
    }
    c.total += std::max(t, m);
    // Worn headdresses not yet paired. Each is erased once it matches, so one ornament cannot
    // satisfy two targets.
    std::vector<HeadDressSprite*> left;
    for (stage::Ref* r : *worn)
        if (auto* h = dynamic_cast<HeadDressSprite*>(r)) left.push_back(h);
    for (size_t i = 0; i < targets->count(); ++i) {
        auto* entry = targets->at<stage::Dictionary>(i);
        if (!entry) continue;
        const int idx = intOf(entry, "hd_idx");
        const Point at = pointFromString(entry->stringForKey("hd_ps"));
        const float scale = floatOf(entry, "hd_scale");
        for (auto it = left.begin(); it != left.end(); ++it) {
            const Point p = (*it)->getPosition();
            const float s = (*it)->getScale();
            // The first fitting ornament is taken, not the nearest. For a target at (200, 800)
            // with scale 1, one at (240, 760) with scale 1.5 still matches, while x = 241 does
            // not.
            if ((*it)->getHeaddressIdx() == idx && std::fabs(p.x - at.x) <= kHeaddressReach &&
                std::fabs(p.y - at.y) <= kHeaddressReach && s >= scale - kHeaddressScaleReach &&
                s <= scale + kHeaddressScaleReach) {
                left.erase(it);
                ++c.match;
                // The erase has invalidated the iterator, so the loop must end here.
                break;
            }
        }
    }
}

}  // namespace

// An unknown key reads as 0, the value countLayers() treats as nothing worn.
int ModelSprite::getCurvalWithKey(const char* key) {
    if (!key) return 0;
    for (const LayerKey& k : kLayerKeys)
        if (std::strcmp(k.key, key) == 0) return (this->*k.getter)();
    return 0;
}

// Writes what checkPointResult() reads for the same level number: check<level>.plist with the
// layers, hair and headdresses, and hairPic<level>.png with the drawn hair. A failed write is
// logged and the rest still goes on.
void ModelSprite::outputSetting(int level) {
    stage::logAt(stage::LogLevel::Debug,
                 "=====================================outputSetting_start");
    stage::Dictionary* file = stage::Dictionary::create();
    for (const LayerKey& k : kLayerKeys)
        file->setObject(text(stage::format("%d", (this->*k.getter)())), k.key);

    // The array is stored even when there is no hair, so the key is present in each exported file.
    stage::Array* hairEntries = stage::Array::create();
    if (hairArray)
        for (size_t i = 0; i < hairArray->count(); ++i)
            if (HairSprite* piece = getHair(i)) hairEntries->addObject(piece->getAttribute());
    file->setObject(hairEntries, "cp_hairArray");

    const std::string folder = stage::FileUtils::getInstance()->getWritablePath();
    if (stage::RenderTexture* canvas =
            stage::RenderTexture::create(kHairPicWidth, kHairPicHeight)) {
        canvas->beginWithClear(0, 0, 0, 0);
        drawHair(this, canvas, Point(kHairPicWidth * 0.5f, kHairPicHeight));
        canvas->end();
        const std::string pic = folder + stage::format("hairPic%d.png", level);
        if (!canvas->saveToFile(pic)) stage::log("outputSetting: cannot write %s", pic.c_str());
    }

    stage::Array* headdresses = stage::Array::create();
    if (headdressArray)
        for (stage::Ref* r : *headdressArray)
            if (auto* h = dynamic_cast<HeadDressSprite*>(r))
                headdresses->addObject(headdressEntry(h));
    file->setObject(headdresses, "cp_headdressArray");

    const std::string plist = folder + stage::format("check%d.plist", level);
    if (!stage::FileUtils::getInstance()->writeToFile(file, plist))
        stage::log("outputSetting: cannot write %s", plist.c_str());
    stage::logAt(stage::LogLevel::Debug, "=====================================outputSetting_end");
}

// Gives 0 to 3 stars from the share of matching layers, hair pieces, hair picture and headdresses.
// A missing level file or hair picture gives 0 at once, whatever else matches.
int ModelSprite::checkPointResult(int level) {
    const std::string fileName = stage::format("check%d.plist", level);
    stage::Dictionary* file =
        stage::FileUtils::getInstance()->createDictionaryWithContentsOfFile(fileName);
    if (!file) {
        stage::log("checkPointResult: no level file %s, 0 stars", fileName.c_str());
        return 0;
    }
    Counts c;
    countLayers(this, file, c);
    countHair(this, file, c);
    const float rate = hairSameRate(this, level);
    if (rate < 0) {
        stage::log("checkPointResult: no hair picture hairPic%d.png, 0 stars", level);
        return 0;
    }
    stage::logAt(stage::LogLevel::Debug, "===========same rate [%f]=========", rate);
    // The picture always counts as one item, which also keeps total above zero for the division at
    // the end.
    ++c.total;
    // A rate of 0.91 passes on level 17 and fails on the others.
    if (rate >= (level == kLastLevel ? kSameRateLastLevel : kSameRate)) ++c.match;
    countHeaddresses(this, file, c);
    stage::logAt(stage::LogLevel::Debug, "matchCounts = %d ,totalCounts = %d", c.match, c.total);
    // Integer division rounds down, so three stars need every item to match: 13 of 13 gives 3, 12
    // of 13 gives 36 / 13 = 2, and 4 of 13 gives 0.
    return c.match * 3 / c.total;
}
