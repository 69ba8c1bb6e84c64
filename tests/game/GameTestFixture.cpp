/*
 * Builds a complete engine for each test and ends it afterwards: temporary folders, a virtual
 * clock, a recording audio backend and a sink that collects the log. Set-up makes the folders and
 * engine objects first, then loads the sound table, writes its files and puts the game's static
 * state back to a known start. Tests move time with advance, which steps the clock and the
 * director together.
 */
#include "GameTestFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/EngineObjects.h"
#include "engine/scene/Director.h"
#include "game/app/AppLayers.h"
#include "game/bridge/ConfigLanguageSetting.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "game/sound/KPAudio.h"
#include "game/sound/KPUtils.h"
#include "game/sound/SoundTemplate.h"
#include "game/ui/SpringMenuItem.h"

namespace fs = std::filesystem;

namespace {

fs::path makeTempDir(const std::string& tag) {
    std::string pattern = (fs::temp_directory_path() / ("salon-" + tag + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so it is given the string's own writable buffer.
    return fs::path(mkdtemp(pattern.data()));
}

void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "";
}

// Every file the sound table names, so the registry finds them.
void writeSoundFiles(const fs::path& root) {
    for (const auto& [key, tem] : SoundTemplateTable::mapdata) {
        std::vector<std::string> files;
        KPAudioControllerT<SoundTemplate>::split(tem->files, ":", files);
        // An entry without files splits into one empty piece, which would name the root folder
        // itself.
        for (const std::string& f : files)
            if (!f.empty()) touch(root / f);
    }
}

}  // namespace

void GameTest::SetUp() {
    logs_.clear();
    stage::setLogToStderr(false);
    stage::setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(logsMutex_);
        logs_.push_back(line);
    });
    resourceRoot_ = makeTempDir("res").string();
    writable_ = makeTempDir("data").string();
    // Each test is a run of its own: every engine object made afresh, from
    // these settings, and ended with the test.
    stage::EngineObjects::Settings engine;
    engine.clock = stage::Clock::Mode::Virtual;
    engine.resourceRoot = resourceRoot_;
    engine.writablePath = writable_;
    auto backend = std::make_unique<stage::RecordingAudioBackend>();
    // The backend is handed to the engine next; this plain pointer must not be used once engine_
    // is reset.
    audio_ = backend.get();
    engine.audio = std::move(backend);
    engine_ = std::make_unique<stage::EngineObjects>(std::move(engine));

    ConfigLanguageSetting::release();
    // The table has to be loaded before writeSoundFiles walks it.
    SoundTemplate::InitData();
    writeSoundFiles(resourceRoot_);
    KPUtils::resetState();
    KPAudio::sound.reset();
    audio_->clearCalls();
    // This static outlives the engine, and a time left by the previous test means nothing on the
    // new clock.
    SpringMenuItem::lastActivationTime = 0;
    AppLayers::install();
    JNICommon::hiddenAdmob();
    ZKUtils::setAdsDisabled(false);
    ZKUtils::start("", 0);
    // Clears again to drop the lines that set-up itself logged.
    logs_.clear();
}

void GameTest::TearDown() {
    stage::AutoreleasePool::current().clear();
    engine_.reset();
    // The sink captures this, so it is removed before the fixture ends, but after the engine so
    // that lines logged while it shuts down are still taken.
    stage::setLogSink({});
    stage::setLogToStderr(true);
    // With an error code a failed removal does not throw out of TearDown.
    std::error_code ec;
    fs::remove_all(resourceRoot_, ec);
    fs::remove_all(writable_, ec);
}

void GameTest::advance(double seconds, double frame) {
    double left = seconds;
    // The last step is cut to what is left: advance(0.05, 0.02) runs 0.02, 0.02 and 0.01. The
    // tolerance keeps rounding errors from adding one more tiny frame.
    while (left > 1e-9) {
        double dt = left < frame ? left : frame;
        // The clock moves first, so that code run by the frame already reads the new time.
        stage::Clock::getInstance()->advance(dt);
        stage::Director::getInstance()->stepFrame(static_cast<float>(dt));
        left -= dt;
    }
}

double GameTest::now() const {
    return stage::Clock::getInstance()->now();
}

size_t GameTest::countLogs(const std::string& part) const {
    std::lock_guard<std::mutex> lock(logsMutex_);
    size_t n = 0;
    for (const std::string& line : logs_)
        if (line.find(part) != std::string::npos) ++n;
    return n;
}

size_t GameTest::countPlays(const std::string& path) const {
    size_t n = 0;
    for (const stage::AudioCall& call : audio_->callsOf("playEffect"))
        if (call.path == path) ++n;
    return n;
}
