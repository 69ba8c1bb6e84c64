#pragma once

#include <cstdint>

// The styling tools, 1 to 27. Types 2 to 12 are hand tools dragged onto the
// hair; the others open the detail panel, except the camera.
enum ToolsType : int32_t {
    ToolsTypeSkin = 1,
    ToolsTypeScissors = 2,
    ToolsTypeGrowth = 3,
    ToolsTypeClamp1 = 4,
    ToolsTypeClamp2 = 5,
    ToolsTypeClamp3 = 6,
    ToolsTypeClamp4 = 7,
    ToolsTypeClamp5 = 8,
    ToolsTypeComb1 = 9,
    ToolsTypeComb2 = 10,
    ToolsTypeComb3 = 11,
    ToolsTypeComb4 = 12,
    ToolsTypePen = 13,
    ToolsTypeSpray = 14,
    ToolsTypeBangs = 15,
    ToolsTypeEyebrow = 16,
    ToolsTypeEyeshadow = 17,
    ToolsTypeEyelash = 18,
    ToolsTypePupil = 19,
    ToolsTypeRouge = 20,
    ToolsTypeLipgloss = 21,
    ToolsTypeHat = 22,
    ToolsTypeHeaddress = 23,
    ToolsTypeEarring = 24,
    ToolsTypeClothes = 25,
    ToolsTypeNecklace = 26,
    ToolsTypeCamera = 27,
};
