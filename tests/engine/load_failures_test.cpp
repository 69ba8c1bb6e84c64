// A bad resource asked for again and again is reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/io/Image.h"
#include "engine/io/LoadFailures.h"
#include "engine/io/PlistReader.h"
#include "support/TempDir.h"

using stage::LoadFailures;

namespace {

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

TEST(LoadFailures, EachBadResourceIsSaidOnceHoweverOftenItIsAskedFor) {
    testsupport::TempDir dir;
    stage::AutoreleasePool pool;
    const std::string png = dir.path() + "curtain.png", plist = dir.path() + "cols.plist",
                      armature = dir.path() + "loading.ExportJson";
    // A picture cut after its signature, a list cut mid-tag, an armature of no JSON.
    writeFile(png, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    writeFile(plist, "<plist><dict><key>a</key><str");
    writeFile(armature, "{\"armatures\": [");
    stage::ArmatureDataManager* armatures = stage::ArmatureDataManager::getInstance();

    testsupport::LogCapture log;
    for (int i = 0; i < 9; ++i) {
        stage::Image* image = new stage::Image();
        EXPECT_FALSE(image->initWithImageFile(png));
        image->release();
        EXPECT_EQ(stage::PlistReader::readDictionary(plist), nullptr);
        EXPECT_FALSE(armatures->addArmatureFileInfo(armature));
        EXPECT_FALSE(armatures->addArmatureFileInfo(dir.path() + "missing.ExportJson"));
    }
    ASSERT_EQ(log.lines.size(), 4u);
    for (const char* name : {"curtain.png", "cols.plist", "loading.ExportJson", "missing"})
        EXPECT_EQ(
            std::count_if(log.lines.begin(), log.lines.end(),
                          [&](const std::string& l) { return l.find(name) != std::string::npos; }),
            1)
            << name;

    // The armature file mended (an author saving it again) is read afresh.
    writeFile(armature, "{\"armatures\": 3}");
    EXPECT_FALSE(armatures->addArmatureFileInfo(armature));
    EXPECT_EQ(log.lines.size(), 5u);
    armatures->clear();
}

TEST(LoadFailures, WhatIsRememberedIsBounded) {
    LoadFailures::forget();
    testsupport::LogCapture log;
    const size_t lines = LoadFailures::kRemembered + 40;
    for (size_t i = 0; i < lines; ++i) LoadFailures::log("cannot read file-%zu", i);
    EXPECT_EQ(log.lines.size(), lines);
    EXPECT_EQ(LoadFailures::remembered(), LoadFailures::kRemembered);
    // The oldest went first: said again, it is news; a recent one is not.
    LoadFailures::log("cannot read file-0");
    LoadFailures::log("cannot read file-%zu", lines - 1);
    EXPECT_EQ(log.lines.size(), lines + 1);
    LoadFailures::forget();
}
