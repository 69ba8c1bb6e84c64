// Per-frame costs of the effects: a busy particle emitter, an armature
// playing, a long table scrolled by a finger's worth each frame.

#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/fx/ArmatureDataManager.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/TableView.h"

using namespace stage;

// Each registered argument becomes maxParticles, so the two runs, 100 and 1000, differ only in how
// many particles may live at once.
static void BM_ParticleFrame(benchmark::State& state) {
    ParticleConfig c;
    c.maxParticles = static_cast<int>(state.range(0));
    c.life = 2;
    c.lifeVar = 0.5f;
    c.angleVar = 180;
    c.speed = 100;
    c.gravity = {0, -50};
    c.radialAccel = 10;
    c.tangentialAccel = 5;
    RefPtr<ParticleSystem> p(ParticleSystem::createWithConfig(c));
    // 240 steps of 1/60 s make 4 s, past the longest life of 2 + 0.5 = 2.5 s, so particles are
    // dying as well as being born when timing starts.
    for (int i = 0; i < 240; ++i) p->update(1 / 60.0f);  // reach the steady state
    for (auto _ : state) p->update(1 / 60.0f);
    state.counters["particles"] = p->particleCount();
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000);

static void BM_ArmatureFrame(benchmark::State& state) {
    std::string json = R"({"frameRate": 60, "armatures": [{"name": "b", "bones": [)";
    std::string keys;
    for (int i = 0; i < 16; ++i) {
        const std::string bone = "bone" + std::to_string(i);
        // The comma goes before each entry but the first, as JSON allows none after the last. Both
        // lists grow in one pass, so the movement's bone names match the armature's.
        if (i) {
            json += ",";
            keys += ",";
        }
        json += R"({"name": ")" + bone + "\"}";
        keys += "\"" + bone +
                R"(": [{"frame": 0}, {"frame": 30, "x": 5, "rotation": 20}, {"frame": 60}])";
    }
    json += R"(], "movements": [{"name": "m", "duration": 60, "bones": {)" + keys + "}}]}]}";
    ArmatureDataManager::getInstance()->addArmatureFileText("bench.ExportJson", json);
    RefPtr<Armature> a(Armature::create("b"));
    a->getAnimation()->play("m");
    for (auto _ : state) a->update(1 / 60.0f);
    // The manager outlives this function, which Google Benchmark may call several times, so the
    // entry is taken out again.
    ArmatureDataManager::getInstance()->removeArmatureFileInfo("bench.ExportJson");
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_ArmatureFrame);

namespace {
struct Rows : TableViewDataSource {
    Size cellSizeForTable(TableView*) override { return {96, 106}; }
    unsigned numberOfCellsInTableView(TableView*) override { return 500; }
    TableViewCell* tableCellAtIndex(TableView* t, unsigned) override {
        // A cell no longer in use is taken before a new one is made, so scrolling mostly reuses
        // cells.
        TableViewCell* c = t->dequeueCell();
        return c ? c : TableViewCell::create();
    }
};
}  // namespace

static void BM_TableScrollFrame(benchmark::State& state) {
    // Declared before the table, which is given its address, so it is destroyed after it.
    Rows rows;
    RefPtr<TableView> table(TableView::create(&rows, {96, 586}));
    table->reloadData();
    float y = table->minContainerOffset().y, step = 12;
    for (auto _ : state) {
        y += step;
        // Past either end only the direction turns: that frame still shows an offset up to 12
        // units too far, and the next step brings it back.
        if (y > 0 || y < table->minContainerOffset().y) step = -step;
        table->setContentOffset({0, y});
    }
    AutoreleasePool::current().clear();
}
BENCHMARK(BM_TableScrollFrame);
