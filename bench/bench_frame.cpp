// One Director frame step over a tree of 2,000 nodes that all run actions:
// scheduler, action manager, the actions' node updates, then the walk of the
// tree with every transform composed and every sprite's quad made, handed to a
// renderer that only counts (GL's own work is measured in bench_sprites), and
// the pool drain.
#include "bench/bench_gl.h"
#include "engine/action/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace stage;

constexpr int kGroups = 40;
constexpr int kPerGroup = 49;  // 40 group nodes + 40 * 49 leaves = 2,000 nodes

ActionInterval* wobble(int i) {
    const float d = 0.5f + static_cast<float>(i % 7) * 0.1f;
    return RepeatForever::create(Sequence::create(
        MoveBy::create(d, {10, 5}), ScaleTo::create(d, 1.2f, 0.8f), RotateBy::create(d, 45),
        MoveBy::create(d, {-10, -5}), ScaleTo::create(d, 1.0f)));
}

void BM_FrameStep2000Nodes(benchmark::State& state) {
    if (!benchgl::view()) return state.SkipWithError("no EGL context");  // textures need GL
    static Texture2D* texture = benchgl::patternTexture(1, 32);
    benchgl::setUpDirector();
    Director* director = Director::getInstance();
    benchgl::CountingRenderer counting;
    director->setRenderer(&counting);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    int n = 0;
    for (int g = 0; g < kGroups; ++g) {
        Node* group = Node::create();
        group->setPosition(static_cast<float>(g * 19), static_cast<float>(g * 28));
        scene->addChild(group, g % 3);
        group->runAction(wobble(n++));
        for (int c = 0; c < kPerGroup; ++c) {
            Sprite* leaf = Sprite::createWithTexture(texture);
            leaf->setPosition(static_cast<float>(c * 3), static_cast<float>(c * 5));
            group->addChild(leaf, c % 5);
            leaf->runAction(wobble(n++));
        }
    }
    director->stepFrame(0);  // swaps the scene in
    for (auto _ : state) {
        director->stepFrame(1.0f / 60);
    }
    state.counters["nodes"] = static_cast<double>(n);
    state.counters["quads/frame"] = static_cast<double>(counting.getFrameDrawCount());
    director->setRenderer(nullptr);
    Director::destroyInstance();
}

BENCHMARK(BM_FrameStep2000Nodes)->Unit(benchmark::kMicrosecond)->Apply(benchgl::withSpread);

}  // namespace
