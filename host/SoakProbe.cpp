#include "host/SoakProbe.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/app/HomeScene.h"
#include "game/app/LogoScene.h"
#include "game/app/StartScene.h"
#include "game/photos/PhotoView.h"
#include "game/photos/ShareMenu.h"
#include "game/play/CheckPointOption.h"
#include "game/play/CorePlayView.h"
#include "game/play/LevelTip.h"
#include "game/play/ReulstView.h"
#include "host/Allocator.h"

namespace salon_host {

namespace {

// Screens are layers on a scene or on another layer, never deeper than this.
constexpr int kScreenDepth = 4;
// Looking every few frames is enough to see any screen a player could see.
constexpr long kLookEvery = 6;

long statusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::atol(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb;
}

}  // namespace

long SoakProbe::residentKb() {
    return statusKb("VmRSS");
}

long SoakProbe::peakResidentKb() {
    return statusKb("VmHWM");
}

std::string SoakProbe::screenOf(stage::Node* node) {
    if (dynamic_cast<LogoScene*>(node)) return "logo";
    if (dynamic_cast<HomeScene*>(node)) return "home";
    if (dynamic_cast<StartScene*>(node)) return "start";
    if (auto* play = dynamic_cast<CorePlayView*>(node))
        return play->getLevel() < 0 ? "free play" : "level";
    if (dynamic_cast<CheckPointOption*>(node)) return "level select";
    if (dynamic_cast<LevelTip*>(node)) return "tip";
    if (dynamic_cast<ReulstView*>(node)) return "result";
    if (dynamic_cast<PhotoView*>(node)) return "frame view";
    if (dynamic_cast<ShareMenu*>(node)) return "share menu";
    return "";
}

void SoakProbe::lookForScreens(stage::Node* node, int depth, long frame, std::string& showing) {
    std::string screen = screenOf(node);
    if (!screen.empty()) {
        if (seen_.insert(screen).second)
            stage::log("soak: screen %s at frame %ld", screen.c_str(), frame);
        showing += (showing.empty() ? "" : "+") + screen;
    }
    if (depth >= kScreenDepth) return;
    for (stage::Node* child : node->getChildren())
        if (dynamic_cast<stage::Layer*>(child)) lookForScreens(child, depth + 1, frame, showing);
}

void SoakProbe::frame(double dt, long frame) {
    if (frame % kLookEvery == 0) {
        showing_.clear();
        if (stage::Scene* scene = stage::Director::getInstance()->getRunningScene())
            lookForScreens(scene, 0, frame, showing_);
    }
    seconds_ += dt;
    if (seconds_ < 60.0 * (minutes_ + 1)) return;
    ++minutes_;
    // Where the memory is: pages of no file (the heap, the driver's buffers)
    // against pages of files (code and its libraries paging in), the heap's
    // blocks in use and free (free ones the C library could not give back),
    // blocks mapped alone, the texels of the cached textures (the driver holds
    // them), what their alpha masks hold, and the screen showing, on which the
    // rest depends.
    const AllocatorFigures heap = allocatorFigures();
    const stage::TextureCache* cache = stage::TextureCache::getInstance();
    stage::log(
        "soak: minute %d, frame %ld, resident %ld kB, anonymous %ld kB, file %ld kB, "
        "heap used %zu kB, heap free %zu kB, mapped %zu kB, textures %zu kB, masks %zu kB, on %s",
        minutes_, frame, residentKb(), statusKb("RssAnon"), statusKb("RssFile"),
        heap.usedBytes >> 10, heap.freeBytes >> 10, heap.mappedBytes >> 10,
        cache->texelBytes() >> 10, cache->alphaMaskBytes() >> 10,
        showing_.empty() ? "-" : showing_.c_str());
}

void SoakProbe::finish(long frames) const {
    // Measured as every minute is, just after the host's trim.
    trimAllocator();
    stage::log("soak: end, frame %ld, resident %ld kB, peak %ld kB, on %s", frames, residentKb(),
               peakResidentKb(), showing_.empty() ? "-" : showing_.c_str());
}

}  // namespace salon_host
