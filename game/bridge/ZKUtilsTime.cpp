// Time, randomness, scenes and the click debouncer.
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/bridge/ZKUtils.h"

namespace {

std::string localTime(const char* format) {
    time_t seconds = static_cast<time_t>(stage::Clock::getInstance()->now());
    tm local{};
    localtime_r(&seconds, &local);
    // The longer of the two formats in use gives 14 characters, which leaves ample room. If a new
    // format did not fit, strftime would return 0 and the result would be an empty string.
    char buffer[32];
    size_t n = strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, n);
}

}  // namespace

std::map<std::string, int64_t> ZKUtils::s_clickTimes;

int64_t ZKUtils::millisecond() {
    // The clock counts in seconds with a fraction: 12.3456 becomes 12346, rounded to the nearest
    // millisecond.
    return static_cast<int64_t>(std::llround(stage::Clock::getInstance()->now() * 1000.0));
}

std::string ZKUtils::getSystemYMDHMS() {
    return localTime("%Y%m%d%H%M%S");
}

std::string ZKUtils::getSystemYMD() {
    return localTime("%Y%m%d");
}

void ZKUtils::randomize() {
    srand48(static_cast<long>(millisecond()));
}

int ZKUtils::randomInt(int n) {
    if (n <= 0) return 0;
    // lrand48 is not negative, so the remainder lies in 0 to n - 1; the check above keeps out a
    // division by zero.
    return static_cast<int>(lrand48() % n);
}

void ZKUtils::showScene(stage::Scene* scene, float seconds) {
    stage::Director* d = stage::Director::getInstance();
    if (seconds != 0)
        d->replaceSceneWithFade(scene, seconds, stage::Color3B::black());
    else
        d->replaceScene(scene);
}

void ZKUtils::showScene(stage::Scene* transition) {
    stage::Director::getInstance()->replaceScene(transition);
}

bool ZKUtils::canClick(const std::string& key, int64_t intervalMs) {
    int64_t now = millisecond();
    // Inserts the time only if the key is new, so a first click is accepted and recorded in one
    // step. With an interval of 3000, a click accepted at 10000 blocks the key up to and including
    // 13000.
    auto [it, fresh] = s_clickTimes.try_emplace(key, now);
    if (fresh) return true;
    // A refused click does not extend the wait.
    if (now - it->second <= intervalMs) return false;
    it->second = now;
    return true;
}

// All callers of this form share one key, so a click in one place also blocks the others.
bool ZKUtils::canClick(int64_t intervalMs) {
    return canClick("_default_", intervalMs);
}
