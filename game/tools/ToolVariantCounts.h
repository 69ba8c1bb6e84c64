#pragma once

// How many entries each detail list offers, by catalogue index (1 skin, 2 pen,
// 3 spray, 4 bangs ... 15 necklaces), read once from "toolVariants.plist".
class ToolVariantCounts {
public:
    // 0 (logged) for an index the file does not list or a count that is not
    // a sensible number.
    static int count(int catalogueIndex);
    // Reads the file again on the next call (tests).
    static void reset();
};
