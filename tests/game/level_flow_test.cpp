/*
 * Drives the play view through its own methods and the passing of time, with its child dialogs
 * found by type. One test exports the current look as a level and scores the unchanged look
 * against it, following the result from the files to the stored stars and the result view. The
 * other checks how the back key treats the target picture while it is large.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "ModelFixture.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/EditBox.h"
#include "game/play/CorePlayView.h"
#include "game/play/OutputConfirm.h"
#include "game/play/ReulstView.h"
#include "game/play/TargetTipView.h"
#include "game/ui/SpringMenuItem.h"

namespace {

// A level played in the play view with the real level screens: an author
// writes the look as a level, plays it and gets three stars.
class LevelFlowTest : public ModelTest {
protected:
    void TearDown() override {
        // The view leaves the scene before the base fixture takes down what it stands on.
        if (view_) view_->removeFromParent();
        ModelTest::TearDown();
    }
    CorePlayView* makeView(int level) {
        auto* view = new CorePlayView(level);
        EXPECT_TRUE(view->init());
        scene()->addChild(view);
        // The scene holds its own reference after addChild, so the one from new is given back and
        // view_ stays a plain pointer.
        view->release();
        return view_ = view;
    }
    template <class T>
    T* childOf(stage::Node* parent) const {
        // Looks at direct children only and returns the first match, or null.
        for (stage::Node* child : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) return t;
        return nullptr;
    }
    CorePlayView* view_ = nullptr;
};

TEST_F(LevelFlowTest, AnExportedLookPlayedAsItsLevelEarnsThreeStars) {
    CorePlayView* view = makeView(4);
    auto* target = dynamic_cast<TargetTipView*>(view->getTargetTipView());
    ASSERT_NE(target, nullptr);
    advance(3.5);
    EXPECT_FALSE(target->isEnlarged);

    view->outputModelInfo();
    auto* dialog = childOf<OutputConfirm>(view);
    ASSERT_NE(dialog, nullptr);
    // The box counts levels from one: "5" writes the files numbered 4, the level this view was
    // made with.
    dialog->getNumberBox()->setText("5");
    dialog->callBackForokBtn();
    EXPECT_TRUE(logged("MessageBox [成功] 输出成功"));
    for (const char* name : {"check4.png", "check4.plist", "hairPic4.png", "ttv_tar_4.png"})
        EXPECT_TRUE(std::filesystem::exists(writable_ + "/" + name)) << name;
    stage::Image target4;
    ASSERT_TRUE(target4.initWithImageFile(writable_ + "/ttv_tar_4.png"));
    EXPECT_EQ(target4.getWidth(), 384);
    EXPECT_EQ(target4.getHeight(), 576);
    const auto& paths = stage::FileUtils::getInstance()->getSearchPaths();
    // The writable folder must be searched first for the files just written to be found ahead of
    // others with the same names.
    EXPECT_EQ(paths.front(), stage::FileUtils::getInstance()->getWritablePath());
    advance(0.5);

    SpringMenuItem::lastActivationTime = 0;
    view->checkPoint();
    // Nothing has touched the model since the export, so it is compared with its own picture and
    // earns the full score.
    EXPECT_EQ(view->getStars(), 3);
    EXPECT_TRUE(logged("matchCounts = "));
    EXPECT_EQ(stage::UserDefault::getInstance()->getIntegerForKey("checkPointItem_4_starCount"), 3);
    EXPECT_TRUE(target->isBusy);
    advance(1.05);
    auto* result = childOf<ReulstView>(view);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->stars, 3);
    view->keyBackClicked();  // the result view's own
    advance(3);
    // The back key was used up by the result view and did not leave the level.
    EXPECT_EQ(view->getParent(), scene());
}

TEST_F(LevelFlowTest, TheBackKeyShrinksTheLargeTargetFirst) {
    CorePlayView* view = makeView(0);
    auto* target = dynamic_cast<TargetTipView*>(view->getTargetTipView());
    ASSERT_NE(target, nullptr);
    view->keyBackClicked();  // large and busy: nothing
    advance(0.1);
    EXPECT_TRUE(target->isEnlarged);
    // Cleared by hand so that the next press is accepted while the target is still large.
    target->isBusy = false;
    view->keyBackClicked();
    advance(0.6);
    EXPECT_FALSE(target->isEnlarged);
    // That press only shrank the target; the play view is still in the scene.
    EXPECT_EQ(view->getParent(), scene());
}

}  // namespace
