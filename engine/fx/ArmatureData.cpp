/*
 * Turns the JSON text of an armature file into shared, read-only data and looks up bones and
 * movements in it by name. parseArmatureFile checks the document and its frame rate, then
 * readArmature reads each armature through the smaller readers. Those replace missing or mistyped
 * values with defaults and return nullopt for entries that cannot be used. The readers also
 * establish what playback relies on: parents before children, key frames in order, and durations
 * of at least one frame.
 */
#include "engine/fx/ArmatureData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"

namespace stage {

using nlohmann::json;

const BoneData* ArmatureData::findBone(const std::string& boneName) const {
    for (const auto& b : bones)
        if (b.name == boneName) return &b;
    return nullptr;
}

// Names are not checked for duplicates when read; the first match wins, and a later one can be
// reached only by index.
int ArmatureData::findMovement(const std::string& movementName) const {
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName) return static_cast<int>(i);
    return -1;
}

namespace {

// A value of the wrong type counts as missing, so a quoted "5" gives the fallback.
float num(const json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return (it != j.end() && it->is_number()) ? it->get<float>() : fallback;
}

int integer(const json& j, const char* key, int fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    double v = it->get<double>();
    if (!(v == v)) return fallback;
    // The clamp comes before the cast, which then drops the fraction: 5e12 becomes 1000000000 and
    // 2.9 becomes 2.
    return static_cast<int>(std::clamp(v, -1e9, 1e9));  // odd values must not overflow
}

std::string text(const json& j, const char* key) {
    auto it = j.find(key);
    return (it != j.end() && it->is_string()) ? it->get<std::string>() : std::string();
}

bool flag(const json& j, const char* key, bool fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() != 0;
    return fallback;
}

std::optional<DisplayData> readDisplay(const json& j) {
    DisplayData d;
    // A bare string is short for an object with only an image: centred anchor, no offset.
    if (j.is_string()) {
        d.image = j.get<std::string>();
        return d;
    }
    // Any other type takes no slot in the bone's list, so the displays after it move down: in
    // ["a", 5, "b"], "b" gets index 1. An object without an image does keep its slot.
    if (!j.is_object()) return std::nullopt;
    d.image = text(j, "image");
    d.anchor = {num(j, "anchorX", 0.5f), num(j, "anchorY", 0.5f)};
    d.offset = {num(j, "x", 0), num(j, "y", 0)};
    return d;
}

std::optional<BoneData> readBone(const json& j, const std::string& source) {
    BoneData b;
    b.name = j.is_object() ? text(j, "name") : std::string();
    if (b.name.empty()) {
        log("Armature file %s: a bone without a name is skipped", source.c_str());
        return std::nullopt;
    }
    b.parent = text(j, "parent");
    b.x = num(j, "x", 0);
    b.y = num(j, "y", 0);
    b.rotation = num(j, "rotation", 0);
    b.scaleX = num(j, "scaleX", 1);
    b.scaleY = num(j, "scaleY", 1);
    b.z = integer(j, "z", 0);
    if (auto it = j.find("displays"); it != j.end() && it->is_array())
        for (const auto& dj : *it)
            if (auto d = readDisplay(dj)) b.displays.push_back(*d);
    return b;
}

FrameData readFrame(const json& j) {
    FrameData f;
    // Negative frames move to 0, the start of the timeline.
    f.frame = std::max(0, integer(j, "frame", 0));
    f.x = num(j, "x", 0);
    f.y = num(j, "y", 0);
    f.rotation = num(j, "rotation", 0);
    f.scaleX = num(j, "scaleX", 1);
    f.scaleY = num(j, "scaleY", 1);
    // Kept within 0 to 255, the range of the byte that Bone passes to setOpacity.
    f.opacity = std::clamp(num(j, "opacity", 255), 0.0f, 255.0f);
    // Set only when the key is present, because an absent display means "leave it alone" while 0
    // asks for the first one.
    if (j.contains("display")) f.display = integer(j, "display", 0);
    f.tween = flag(j, "tween", true);
    if (j.contains("tweenEasing")) f.tweenEasing = integer(j, "tweenEasing", 0);
    return f;
}

std::optional<MovementData> readMovement(const json& j, const std::string& source) {
    MovementData m;
    m.name = j.is_object() ? text(j, "name") : std::string();
    if (m.name.empty()) {
        log("Armature file %s: a movement without a name is skipped", source.c_str());
        return std::nullopt;
    }
    int lastKey = 0;
    if (auto it = j.find("bones"); it != j.end() && it->is_object()) {
        for (const auto& [boneName, frames] : it->items()) {
            if (!frames.is_array()) continue;
            auto& list = m.bones[boneName];
            for (const auto& fj : frames)
                if (fj.is_object()) list.push_back(readFrame(fj));
            // Sampling searches the keys by frame and needs them sorted. The stable sort keeps
            // file order among keys on the same frame, so the one written last takes effect from
            // there on.
            std::stable_sort(list.begin(), list.end(), [](const FrameData& a, const FrameData& b) {
                return a.frame < b.frame;
            });
            if (!list.empty()) lastKey = std::max(lastKey, list.back().frame);
        }
    }
    // Without a duration the movement ends at its last key: keys at 0, 12 and 30 give 30. The
    // minimum of 1 matters because playback divides by values derived from it.
    m.duration = std::max(1, integer(j, "duration", lastKey));
    m.durationTo = std::max(0, integer(j, "durationTo", 0));
    m.loop = flag(j, "loop", true);
    m.tweenEasing = integer(j, "tweenEasing", 0);
    return m;
}

std::optional<ArmatureData> readArmature(const json& j, float frameRate,
                                         const std::string& source) {
    ArmatureData a;
    a.name = j.is_object() ? text(j, "name") : std::string();
    if (a.name.empty()) {
        log("Armature file %s: an armature without a name is skipped", source.c_str());
        return std::nullopt;
    }
    a.frameRate = frameRate;
    if (auto it = j.find("bones"); it != j.end() && it->is_array()) {
        for (const auto& bj : *it) {
            auto b = readBone(bj, source);
            if (!b) continue;
            // The first bone of a name wins, since children and movement tracks refer to bones by
            // name alone.
            if (a.findBone(b->name)) {
                log("Armature file %s: duplicate bone %s skipped", source.c_str(), b->name.c_str());
                continue;
            }
            // Only bones already read count as known, so a parent listed later, or the bone
            // itself, is refused. This yields the parents-first order that Armature::init needs
            // and rules out cycles.
            if (!b->parent.empty() && !a.findBone(b->parent)) {
                log("Armature file %s: bone %s names unknown parent %s; attached to the root",
                    source.c_str(), b->name.c_str(), b->parent.c_str());
                b->parent.clear();
            }
            a.bones.push_back(std::move(*b));
        }
    }
    if (auto it = j.find("movements"); it != j.end() && it->is_array())
        for (const auto& mj : *it)
            if (auto m = readMovement(mj, source)) a.movements.push_back(std::move(*m));
    return a;
}

}  // namespace

std::vector<ArmatureDataPtr> parseArmatureFile(const std::string& content,
                                               const std::string& source) {
    std::vector<ArmatureDataPtr> out;
    // The last argument turns exceptions off; a syntax error gives a discarded value, which is
    // tested next.
    json doc = json::parse(content, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("armatures") ||
        !doc["armatures"].is_array()) {
        log("Armature file %s is not a valid armature document", source.c_str());
        return out;
    }
    float frameRate = num(doc, "frameRate", 60);
    // A rate too large for a float reads as infinite and would turn every
    // movement's time into NaN.
    if (!std::isfinite(frameRate) || frameRate <= 0) {
        // A missing rate takes 60 silently; only a rate that was given and cannot be used is
        // logged.
        if (doc.contains("frameRate"))
            log("Armature file %s: frame rate %s is not a positive number; 60 is used",
                source.c_str(), doc["frameRate"].dump().c_str());
        frameRate = 60;
    }
    for (const auto& aj : doc["armatures"])
        if (auto a = readArmature(aj, frameRate, source))
            out.push_back(std::make_shared<const ArmatureData>(std::move(*a)));
    return out;
}

}  // namespace stage
