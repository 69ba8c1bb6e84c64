// The `level N` script step: opens the play view of level N (1..18, the number
// the player sees) at once, as the level select's curtain would after the
// tip: the level's skin, tool shelf and target picture, the back key given to
// it, the sounds of the screen it replaces stopped. It spares a script the
// twenty-odd seconds from the logo to a level when only the play matters.

#include <memory>
#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/play/CheckPointItem.h"
#include "game/play/CorePlayView.h"
#include "game/sound/KPAudio.h"
#include "host/HostSteps.h"
#include "host/Script.h"

namespace salon_host {

namespace {

class LevelStep : public ScriptStep {
public:
    explicit LevelStep(int level) : level_(level) {}
    bool tick(ScriptHost&, double) override {
        // The curtain stops what the last screen left playing before the next opens.
        KPAudio::sound.stopAll();
        auto* view = new CorePlayView(level_);
        if (!view->init()) {
            view->release();
            return true;  // the view has logged why; the script goes on in the screen there is
        }
        view->autorelease();
        stage::Scene* scene = stage::Scene::create();
        scene->addChild(view);
        view->setKeypadEnabled(true);
        stage::Director::getInstance()->replaceScene(scene);
        return true;
    }

private:
    int level_;
};

}  // namespace

void registerLevelStep() {
    Script::registerStep("level",
                         [](const ScriptLine& l, std::string& err) -> std::unique_ptr<ScriptStep> {
                             constexpr int kLevels = CheckPointItem::kLevels;
                             const std::string usage =
                                 "level needs a level number from 1 to " + std::to_string(kLevels);
                             if (l.args.size() != 1) {
                                 err = usage;
                                 return nullptr;
                             }
                             float n = 0;
                             if (!Script::toFloat(l.args[0], n) || n != static_cast<int>(n) ||
                                 n < 1 || n > kLevels) {
                                 err = usage + ", not \"" + l.args[0] + "\"";
                                 return nullptr;
                             }
                             return std::make_unique<LevelStep>(static_cast<int>(n) - 1);
                         });
}

}  // namespace salon_host
