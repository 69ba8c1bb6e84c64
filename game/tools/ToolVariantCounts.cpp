/*
 * Loads a table of list sizes on the first count() and answers later calls from memory. The table
 * and its loaded flag are shared by all callers until reset() drops both.
 */
#include "game/tools/ToolVariantCounts.h"

#include <cstdlib>
#include <map>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace {

constexpr const char* kFile = "toolVariants.plist";
// More entries than any list could show; a larger count is a damaged file.
constexpr int kMaxEntries = 999;

bool s_loaded = false;
std::map<int, int> s_counts;

void load() {
    // Set before reading, so a missing file is tried once and not on each call; every count is
    // then 0.
    s_loaded = true;
    s_counts.clear();
    stage::Dictionary* dic =
        stage::FileUtils::getInstance()->createDictionaryWithContentsOfFile(kFile);
    if (!dic) return;  // the reader has logged why
    for (const std::string& key : dic->allKeys()) {
        const int index = std::atoi(key.c_str());
        const int n = dic->intForKey(key, -1);
        // Zero passes as a real count. A rejected entry stays out of the map, so asking for its
        // list later logs it as missing too.
        if (n < 0 || n > kMaxEntries) {
            stage::log("ToolVariantCounts: %s gives list %s %d entries; ignored", kFile,
                       key.c_str(), n);
            continue;
        }
        s_counts[index] = n;
    }
}

}  // namespace

int ToolVariantCounts::count(int catalogueIndex) {
    if (!s_loaded) load();
    auto it = s_counts.find(catalogueIndex);
    if (it != s_counts.end()) return it->second;
    stage::log("ToolVariantCounts: %s has no entry count for list %d", kFile, catalogueIndex);
    return 0;
}

void ToolVariantCounts::reset() {
    s_loaded = false;
    s_counts.clear();
}
