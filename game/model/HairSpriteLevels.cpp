/*
 * Writes a hair piece's state as a dictionary of strings and later compares a piece with such an
 * entry. Both directions share the same keys and the same length rule for the magic bangs.
 */
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/base/StringFormat.h"
#include "game/model/HairSprite.h"

namespace {

stage::String* text(const std::string& value) {
    return stage::String::create(value);
}

const char* flag(bool on) {
    return on ? "true" : "false";
}

bool entryFlag(stage::Dictionary* entry, const char* key) {
    stage::String* value = entry->stringForKey(key);
    return value && value->boolValue();
}

// A missing key reads as 0, just as a missing flag reads as false.
int entryInt(stage::Dictionary* entry, const char* key) {
    stage::String* value = entry->stringForKey(key);
    return value ? value->intValue() : 0;
}

}  // namespace

stage::Dictionary* HairSprite::getAttribute() const {
    stage::Dictionary* entry = stage::Dictionary::create();
    entry->setObject(text(stage::format("%d", static_cast<int>(hairLevel))), "ha_lvl");
    entry->setObject(text(flag(isRight)), "ha_isR");
    entry->setObject(text(flag(isVisible())), "ha_isV");
    entry->setObject(text(stage::format("%d", hairType)), "ha_type");
    // The magic bangs have no length; they count as full length.
    const int length = hairLevel == HairLevelMagicBangs ? kMaxLength : lengthIdx;
    entry->setObject(text(stage::format("%d", length)), "ha_idx");
    return entry;
}

// A null entry does not match. Visibility comes first: two hidden pieces match whatever their
// style and length. Level and side are not compared, so the caller must pair the piece with its
// own entry.
bool HairSprite::checkReulst(stage::Dictionary* entry) const {
    if (!entry) return false;
    const bool visible = entryFlag(entry, "ha_isV");
    if (visible != isVisible()) return false;
    if (!visible) return true;
    const int length = hairLevel == HairLevelMagicBangs ? kMaxLength : lengthIdx;
    return entryInt(entry, "ha_type") == hairType && entryInt(entry, "ha_idx") == length;
}
