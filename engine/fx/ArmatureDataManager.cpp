/*
 * Loads armature files and keeps their parsed armatures until removes have matched the adds.
 * Adding from disk reads the text, then takes the same path as adding ready text, so both share
 * one count per file and one list that lookups by armature name search. Only the disk path
 * remembers text that yielded no armatures.
 */
#include "engine/fx/ArmatureDataManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"

namespace stage {

ArmatureDataManager::FileEntry* ArmatureDataManager::find(const std::string& file) {
    for (auto& f : files_)
        if (f.file == file) return &f;
    return nullptr;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& file) {
    if (FileEntry* f = find(file)) {
        ++f->count;
        return true;
    }
    bool ok = false;
    std::string content = FileUtils::getInstance()->getStringFromFile(file, &ok);
    if (!ok) {
        LoadFailures::log("ArmatureDataManager: cannot read armature file %s", file.c_str());
        return false;
    }
    // The hash is part of the key, so a file edited after a failure is parsed again.
    const std::pair<std::string, size_t> tried(file, std::hash<std::string>{}(content));
    if (std::find(failed_.begin(), failed_.end(), tried) != failed_.end()) return false;
    if (addArmatureFileText(file, content)) return true;
    if (failed_.size() >= kRememberedFailures) failed_.erase(failed_.begin());
    failed_.push_back(tried);
    return false;
}

bool ArmatureDataManager::addArmatureFileText(const std::string& file, const std::string& json) {
    // A registered file is only counted: different text under the same name is ignored until the
    // last remove drops the entry.
    if (FileEntry* f = find(file)) {
        ++f->count;
        return true;
    }
    auto armatures = parseArmatureFile(json, file);
    if (armatures.empty()) return false;
    files_.push_back(FileEntry{file, 1, std::move(armatures)});
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& file) {
    auto it = std::find_if(files_.begin(), files_.end(),
                           [&](const FileEntry& f) { return f.file == file; });
    if (it == files_.end()) return;
    if (--it->count <= 0) files_.erase(it);
}

bool ArmatureDataManager::isFileRegistered(const std::string& file) const {
    return std::any_of(files_.begin(), files_.end(),
                       [&](const FileEntry& f) { return f.file == file; });
}

ArmatureDataPtr ArmatureDataManager::getArmatureData(const std::string& name) const {
    // Newest file first: when two files define the same name the later one wins, and removing it
    // brings the earlier one back.
    for (auto f = files_.rbegin(); f != files_.rend(); ++f)
        for (const auto& a : f->armatures)
            if (a->name == name) return a;
    return nullptr;
}

void ArmatureDataManager::clear() {
    files_.clear();
    failed_.clear();
}

}  // namespace stage
