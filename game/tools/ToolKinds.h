#pragma once

#include "engine/base/Color.h"
#include "game/tools/ToolsType.h"

class HairSprite;
class ModelSprite;

// What each tool does to the princess, in one table per way of using a tool:
// a new tool is one row here.

// The z-order of a tool on the princess while it works (its icon or its
// animation): above every piece of her.
constexpr int kToolZ = 88888;

// The four shapes of a hand tool's drop, each with its own animation.
enum class HandToolKind { Cut, Grow, Clamp, Comb };

struct HandToolSpec {
    HandToolKind kind;
    // The stylers may restyle the magic bangs; the scissors and bottle never see them.
    bool includeMagicBangs;
};

// Null for a tool that is not a hand tool.
const HandToolSpec* handToolSpec(ToolsType type);
// The change a hand tool makes to the piece once its animation is over.
void applyHandTool(ModelSprite& model, ToolsType type, HairSprite* piece);

// Which praise counter a panel choice advances.
enum class ChoicePraise { None, Colour, Item };

struct ChoiceSpec {
    void (*apply)(ModelSprite& model, int idx, const stage::Color3B& colour);
    ChoicePraise praise;
    // Praised even for index 0 (the dress and the headdress have no bare look).
    bool praiseAtZero;
    // The click sound; idx > 0 of the bangs plays `otherSound` instead.
    const char* sound;
    const char* otherSound;
};

// Null for a tool the panel's choices do nothing for.
const ChoiceSpec* choiceSpec(ToolsType type);
// How many variants the tool's list offers; 0 when unknown.
int choiceCount(ToolsType type);
