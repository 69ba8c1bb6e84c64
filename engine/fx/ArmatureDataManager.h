#pragma once

#include <string>
#include <vector>

#include "engine/base/Singleton.h"
#include "engine/fx/ArmatureData.h"

namespace stage {

// Registry of armature files. Registration is counted per file: every add needs
// its remove, and a file's armatures stay available while anyone holds it (two
// models may each register the same eyes). Armatures already created keep
// their data after the file goes.
class ArmatureDataManager : public Singleton<ArmatureDataManager> {
public:
    // Reads the file through the resource search paths. False (one log line)
    // when it is missing or unreadable; the registration count is then unchanged.
    // A file that failed is remembered with its text: asked for again unchanged
    // (every curtain asks) it fails at once and says nothing more.
    bool addArmatureFileInfo(const std::string& file);
    // Registers already-read JSON text under a file name (tests, generated data).
    bool addArmatureFileText(const std::string& file, const std::string& json);
    void removeArmatureFileInfo(const std::string& file);
    bool isFileRegistered(const std::string& file) const;

    // The most recently registered armature of that name, or null.
    ArmatureDataPtr getArmatureData(const std::string& name) const;

    void clear();

private:
    friend class Singleton<ArmatureDataManager>;
    ArmatureDataManager() = default;
    struct FileEntry {
        std::string file;
        int count = 0;
        std::vector<ArmatureDataPtr> armatures;
    };
    FileEntry* find(const std::string& file);
    std::vector<FileEntry> files_;  // in registration order
    // Files whose text did not parse, with a hash of that text; a few at most.
    static constexpr size_t kRememberedFailures = 64;
    std::vector<std::pair<std::string, size_t>> failed_;
};

}  // namespace stage
