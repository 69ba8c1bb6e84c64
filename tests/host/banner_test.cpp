// The banner through the desktop host with advertising on: the screens a level
// passes through are entered with the banner shown, so each one's banner
// listener moves its buttons clear of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Menu.h"
#include "game/ScreenTestFixture.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "game/play/CheckPointOption.h"
#include "game/play/CorePlayView.h"
#include "game/play/LevelTip.h"
#include "host/HostServices.h"

namespace {

class BannerFlowTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ZKUtils::resetBridge();
        salon_host::HostServices::Settings settings;
        settings.ads = true;
        settings.writable = writable_ + "/";
        services_ = std::make_unique<salon_host::HostServices>(settings);
        overlay_ = stage::Node::create();
        overlay_->retain();
        overlay_->onEnter();
        services_->install(overlay_);
    }
    void TearDown() override {
        if (scene()) scene()->removeAllChildren();
        services_.reset();
        overlay_->onExit();
        overlay_->release();
        ZKUtils::resetBridge();
        stage::AutoreleasePool::current().clear();
        ScreenTest::TearDown();
    }
    // The one child of the scene of type T once the curtain has gone up.
    template <class T>
    T* entered() {
        advance(3.0);
        for (stage::Node* child : scene()->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    std::unique_ptr<salon_host::HostServices> services_;
    stage::Node* overlay_ = nullptr;
};

TEST_F(BannerFlowTest, TheLevelTipAndThePlayViewAreEnteredWithTheBanner) {
    auto* start = stage::Layer::create();
    scene()->addChild(start);
    CheckPointOption* levels = CheckPointOption::create();
    ASSERT_NE(levels, nullptr);
    start->addChild(levels);

    levels->oncpiClicked(4);
    LevelTip* tip = entered<LevelTip>();
    ASSERT_NE(tip, nullptr);
    const float height = JNICommon::getAdomHeight();
    ASSERT_GT(height, 0) << "the host shows a banner with --ads";
    EXPECT_TRUE(JNICommon::isAdmobShown());
    EXPECT_EQ(tip->getNextMenu()->getPosition(), stage::Point(0, -height));

    tip->nextStep(nullptr);
    CorePlayView* play = entered<CorePlayView>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getLevel(), 4);
    EXPECT_TRUE(JNICommon::isAdmobShown());
    EXPECT_EQ(play->getDoneMenu()->getPosition(), stage::Point(0, -height));
}

}  // namespace
