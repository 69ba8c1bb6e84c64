/*
 * Maps a tool type to what it does to the model. Hand tools go through handToolSpec() for their
 * kind and applyHandTool() for the change to one hair piece; panel choices go through
 * choiceSpec(), whose row holds a function pointer, a praise rule and sounds. The returned
 * pointers refer to constant tables that live as long as the program, so callers may keep them and
 * must not delete them.
 */
#include "game/tools/ToolKinds.h"

#include "game/model/ModelSprite.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolVariantCounts.h"

namespace {

constexpr HandToolSpec kCut{HandToolKind::Cut, false};
constexpr HandToolSpec kGrow{HandToolKind::Grow, false};
constexpr HandToolSpec kClamp{HandToolKind::Clamp, true};
constexpr HandToolSpec kComb{HandToolKind::Comb, true};

constexpr const char* kChoose = "Common:choose_02";

using Apply = void (*)(ModelSprite&, int, const stage::Color3B&);

// Wraps a one-index setter of ModelSprite as a plain function, which the table's pointer type
// needs; the colour is dropped.
template <void (ModelSprite::*Setter)(int)>
void setIdx(ModelSprite& m, int idx, const stage::Color3B&) {
    (m.*Setter)(idx);
}

void setSkin(ModelSprite& m, int idx, const stage::Color3B&) {
    m.refreshSkin(static_cast<ModelSkin>(idx));
}

// Spray is fixed at compile time, so pen and spray share this code and are still two separate
// functions for the table. Index 0 makes the last argument true.
template <bool Spray>
void setPen(ModelSprite& m, int idx, const stage::Color3B& colour) {
    m.refreshPen(Spray, colour, idx == 0);
}

void setBangs(ModelSprite& m, int idx, const stage::Color3B&) {
    // No hair piece is involved: null goes where applyHandTool() passes the piece.
    m.hairChange(nullptr, idx);
}

void addHeaddress(ModelSprite& m, int idx, const stage::Color3B&) {
    m.addHeaddressIdx(idx, ModelSprite::kHeaddressMarker);
}

struct ChoiceRow {
    ToolsType type;
    ChoiceSpec entry;
};

ChoiceSpec item(Apply apply, bool praiseAtZero = false) {
    return {apply, ChoicePraise::Item, praiseAtZero, kChoose, kChoose};
}

const ChoiceRow kChoices[] = {
    {ToolsTypeSkin, {setSkin, ChoicePraise::None, false, kChoose, kChoose}},
    {ToolsTypePen, {setPen<false>, ChoicePraise::Colour, false, kChoose, kChoose}},
    {ToolsTypeSpray, {setPen<true>, ChoicePraise::Colour, false, kChoose, kChoose}},
    {ToolsTypeBangs, {setBangs, ChoicePraise::Item, false, kChoose, "Common:sfx02"}},
    {ToolsTypeEyebrow, item(setIdx<&ModelSprite::refreshEyebrowIdx>)},
    {ToolsTypeEyeshadow, item(setIdx<&ModelSprite::refreshEyeshadowIdx>)},
    {ToolsTypeEyelash, item(setIdx<&ModelSprite::refreshEyelashIdx>)},
    {ToolsTypePupil, item(setIdx<&ModelSprite::refreshPupilIdx>)},
    {ToolsTypeRouge, item(setIdx<&ModelSprite::refreshRougeIdx>)},
    {ToolsTypeLipgloss, item(setIdx<&ModelSprite::refreshLipglossIdx>)},
    {ToolsTypeHat, item(setIdx<&ModelSprite::refreshHatIdx>)},
    {ToolsTypeHeaddress, item(addHeaddress, true)},
    {ToolsTypeEarring, item(setIdx<&ModelSprite::refreshEarringIdx>)},
    {ToolsTypeClothes, item(setIdx<&ModelSprite::refreshClothesIdx>, true)},
    {ToolsTypeNecklace, item(setIdx<&ModelSprite::refreshNecklaceIdx>)},
};

}  // namespace

const HandToolSpec* handToolSpec(ToolsType type) {
    if (type == ToolsTypeScissors) return &kCut;
    if (type == ToolsTypeGrowth) return &kGrow;
    if (type >= ToolsTypeClamp1 && type <= ToolsTypeClamp5) return &kClamp;
    if (type >= ToolsTypeComb1 && type <= ToolsTypeComb4) return &kComb;
    return nullptr;
}

void applyHandTool(ModelSprite& model, ToolsType type, HairSprite* piece) {
    const HandToolSpec* entry = handToolSpec(type);
    if (!entry || !piece) return;
    switch (entry->kind) {
        case HandToolKind::Cut:
            model.hairCut(piece);
            break;
        case HandToolKind::Grow:
            model.hairGrow(piece);
            break;
        case HandToolKind::Clamp:
        case HandToolKind::Comb:
            // Stylers 4..12 give hair types 2..10.
            model.hairChange(piece, static_cast<int>(type) - 2);
            break;
    }
}

const ChoiceSpec* choiceSpec(ToolsType type) {
    // The row must be bound by reference: the returned address has to point into the table, not at
    // a local copy.
    for (const ChoiceRow& row : kChoices)
        if (row.type == type) return &row.entry;
    return nullptr;
}

int choiceCount(ToolsType type) {
    const int catalogue = ToolDetailsView::catalogueIndexOf(type);
    // Catalogue 0 stands for a type without a list; answering 0 here keeps it from being looked up
    // and logged as missing.
    return catalogue == 0 ? 0 : ToolVariantCounts::count(catalogue);
}
