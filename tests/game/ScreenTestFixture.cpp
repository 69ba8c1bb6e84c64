/*
 * Gives tests a running scene on a GL context shared by the suite, and plays fingers on it through
 * the director's touch dispatcher. Taps and drags run frames between their touches, so the scene
 * can react on the way. Drawing goes into an off-screen texture whose pixels are returned as a
 * picture. Waiting for background work is done by making all the pool's threads meet in jobs
 * queued behind the earlier ones.
 */
#include "ScreenTestFixture.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

void ScreenTest::SetUpTestSuite() {
    view_.reset(stage::HeadlessGLView::create(64, 64));
}

void ScreenTest::TearDownTestSuite() {
    // The pool goes first because objects waiting in it can still hold textures, and the context
    // goes last because deleting textures needs it.
    stage::AutoreleasePool::current().clear();
    stage::TextureCache::destroyInstance();
    view_.reset();
}

void ScreenTest::SetUp() {
    GameTest::SetUp();
    // On failure gtest skips the test body but still runs TearDown, which is why that checks
    // scene_ for null.
    ASSERT_NE(view_, nullptr) << "no surfaceless EGL context";
    const char* env = std::getenv("SALON_RESOURCES");
    // SALON_RESOURCES, when set, wins over the folder in the source tree.
    const std::string res = std::string(env ? env : SALON_SOURCE_DIR "/resources") + "/";
    stage::FileUtils::getInstance()->setSearchPaths(
        {res + "image", res + "cols", res + "datalist", res + "particles", res + "fonts"});
    scene_ = stage::Scene::create();
    stage::Director::getInstance()->runWithScene(scene_.get());
    advance(1.0 / 60);
}

void ScreenTest::TearDown() {
    // Nodes are taken out while the engine objects they use still exist; the base TearDown ends
    // those.
    if (scene_) scene_->removeAllChildren();
    scene_.reset();
    GameTest::TearDown();
}

void ScreenTest::touchDown(stage::Point p, int id) {
    stage::Director::getInstance()->getTouchDispatcher()->touchesBegan(id, p);
}

void ScreenTest::touchMove(stage::Point p, int id) {
    stage::Director::getInstance()->getTouchDispatcher()->touchesMoved(id, p);
}

void ScreenTest::touchUp(stage::Point p, int id) {
    stage::Director::getInstance()->getTouchDispatcher()->touchesEnded(id, p);
}

void ScreenTest::tap(stage::Point p) {
    touchDown(p);
    advance(1.0 / 60);
    touchUp(p);
}

void ScreenTest::drag(stage::Point from, stage::Point to, double seconds, int steps) {
    touchDown(from);
    // The defaults give 8 moves 0.025 s apart. At i = steps t is 1, so the last move is already at
    // the end point when the finger lifts there.
    for (int i = 1; i <= steps; ++i) {
        advance(seconds / steps);
        const float t = static_cast<float>(i) / steps;
        touchMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touchUp(to);
}

namespace {

// Held by a worker until every worker holds one: a worker takes it only once
// it is done with the jobs it had, so all of them meeting means the queue
// before them is done.
class Meeting : public stage::WorkerPool::Job {
public:
    Meeting(std::shared_ptr<std::atomic<int>> arrived, int workers)
        : arrived_(std::move(arrived)), workers_(workers) {}

protected:
    void run() override {
        arrived_->fetch_add(1);
        // Without a deadline a worker would wait here for good if another one were stuck in an
        // earlier job.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (arrived_->load() < workers_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    // Shared, because a meeting can still be running after finishWorkerJobs has given up waiting
    // and returned.
    std::shared_ptr<std::atomic<int>> arrived_;
    int workers_;
};

}  // namespace

void ScreenTest::finishWorkerJobs() {
    stage::WorkerPool* pool = stage::WorkerPool::getInstance();
    const int workers = static_cast<int>(pool->getThreadCount());
    auto arrived = std::make_shared<std::atomic<int>>(0);
    std::vector<std::shared_ptr<Meeting>> meetings;
    // One meeting per thread. A worker stays in its meeting until the count is full, so it cannot
    // take a second one: with 4 threads, the fourth arrival lets all of them go.
    for (int i = 0; i < workers; ++i) {
        meetings.push_back(std::make_shared<Meeting>(arrived, workers));
        pool->submit(meetings.back());
    }
    // One deadline for all meetings, so the whole wait is bounded by 10 s and not 10 s for each.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (const auto& m : meetings)
        while (!m->isDone() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

stage::Image* ScreenTest::drawScene() {
    const stage::Size size = stage::Director::getInstance()->getVisibleSize();
    stage::RenderTexture* rt =
        stage::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    // Cleared to transparent, so a pixel that nothing was drawn on has alpha 0.
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(scene());
    rt->end();
    return rt->newImage();
}

stage::Point ScreenTest::worldCentre(const stage::Node* node) {
    // The box is in the parent's space, so it is the parent that converts its centre to world
    // space.
    const stage::Rect box = node->getBoundingBox();
    const stage::Point local{box.origin.x + box.size.width * 0.5f,
                             box.origin.y + box.size.height * 0.5f};
    const stage::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(local) : local;
}

bool ScreenTest::shows(const stage::Sprite* sprite, const char* picture) {
    if (!sprite) return false;
    stage::Texture2D* texture = stage::TextureCache::getInstance()->textureForKey(picture);
    if (!texture) texture = stage::TextureCache::getInstance()->addImage(picture);
    // Comparing pointers is enough because a picture loaded through the cache has one texture
    // there under its name.
    return texture && sprite->getTexture() == texture;
}
