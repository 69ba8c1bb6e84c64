// The desktop host answering the game's bridge: every request goes through
// the real bridge and registry, answers come back from the host's thread and
// reach the game on its main thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <thread>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "game/GameTestFixture.h"
#include "game/bridge/HostActions.h"
#include "game/bridge/JNICommon.h"
#include "game/bridge/ZKUtils.h"
#include "host/AdPlaceholders.h"
#include "host/HostServices.h"

using salon_host::GateReply;
using salon_host::HostServices;

namespace fs = std::filesystem;

namespace {

// Records what the bridge delivers, and whether it came on the main thread.
class Receiver : public stage::Ref {
public:
    void onAnswer(int tag, const char* value) {
        got.emplace_back(tag, value);
        onMainThread = onMainThread && std::this_thread::get_id() == main;
    }
    std::vector<std::pair<int, std::string>> got;
    std::thread::id main = std::this_thread::get_id();
    bool onMainThread = true;
};

class HostServicesTest : public GameTest {
protected:
    static void SetUpTestSuite() { view_.reset(stage::HeadlessGLView::create(64, 64)); }
    static void TearDownTestSuite() { view_.reset(); }

    void SetUp() override {
        ASSERT_NE(view_, nullptr) << "no surfaceless EGL context";
        GameTest::SetUp();
        ZKUtils::resetBridge();
        receiver_ = new Receiver();
    }
    void TearDown() override {
        services_.reset();
        if (overlay_) {
            overlay_->onExit();
            overlay_->release();
        }
        receiver_->release();
        ZKUtils::resetBridge();
        stage::AutoreleasePool::current().clear();
        GameTest::TearDown();
    }

    void install(bool ads = false, bool dialogsWait = true, std::string cameraPicture = {}) {
        HostServices::Settings s;
        s.ads = ads;
        s.dialogsWait = dialogsWait;
        s.gatesWait = dialogsWait;
        s.gateSeed = 9;
        s.cameraPicture = std::move(cameraPicture);
        s.writable = writable_ + "/";
        services_ = std::make_unique<HostServices>(s);
        overlay_ = stage::Node::create();
        overlay_->retain();
        overlay_->onEnter();  // running, as the host's node over the game is
        services_->install(overlay_);
    }
    void dropServices() {
        services_.reset();
        overlay_->onExit();
        overlay_->release();
        overlay_ = nullptr;
    }
    // Lets the host's thread send what it has, then runs the frame that
    // delivers it on the main thread.
    void settle() {
        services_->drain();
        advance(1.0 / 60);
    }
    // The camera's photo: made on the host's thread, shown for a moment on
    // the main thread, then answered.
    void settlePhoto() {
        services_->drain();
        services_->update();
        advance(1.6);
        settle();
    }
    void ask(HostAction action, int tag, const std::string& arg) {
        ZKUtils::callaction_void_callback(action, tag, arg.c_str(), receiver_,
                                          zk_callback_selector(&Receiver::onAnswer));
    }

    static inline std::unique_ptr<stage::HeadlessGLView> view_;
    std::unique_ptr<HostServices> services_;
    stage::Node* overlay_ = nullptr;
    Receiver* receiver_ = nullptr;
};

void writePicture(const std::string& path, int w, int h, stage::Color4B fill) {
    stage::Image img;
    img.initWithSize(w, h, fill);
    ASSERT_TRUE(img.saveToFile(path));
}

}  // namespace

// The questions the host answers at once, in the formats the game parses.
TEST_F(HostServicesTest, ImmediateAnswers) {
    install();
    const std::string w = writable_ + "/";
    fs::create_directories(w + "pics/sub");
    for (const char* name : {"b.png", "a.png", "c.jpg"}) std::ofstream(w + "pics/" + name) << "x";
    struct Case {
        int code;
        std::string arg, want;
    } table[] = {
        {hostCode(HostAction::AlbumFolder), "Tiara", w + "album/"},
        {hostCode(HostAction::ListFolder), w + "pics|.png", "a.png|b.png|"},
        {hostCode(HostAction::ListFolder), w + "pics|", "a.png|b.png|c.jpg|"},
        {hostCode(HostAction::ListFolder), w + "missing|.png", ""},
        {hostCode(HostAction::BackPressed), "", "0"},
        {hostCode(HostAction::DeviceType), "", "Desktop"},
        {hostCode(HostAction::IsBannerVisible), "", "N"},
        {hostCode(HostAction::TemporaryFolder), "", w + "tmp/"},
        {hostCode(HostAction::IsBannerReallyVisible), "", "N"},
        {hostCode(HostAction::StoreName), "", "desktop"},
        {hostCode(HostAction::MoreGamesEnabled), "", "0"},
        {hostCode(HostAction::AdSize), "5", "{0,0}"},
        {hostCode(HostAction::Channel), "", "desktop"},
        {hostCode(HostAction::NativeVersion), "2", "Y"},
        {999, "", ""},
    };
    for (const Case& c : table)
        EXPECT_EQ(ZKUtils::callaction_retstr(c.code, c.arg.c_str()), c.want) << c.code;
    const std::string net = ZKUtils::callaction_retstr(HostAction::NetworkAvailable, "");
    EXPECT_TRUE(net == "Y" || net == "N");
    EXPECT_TRUE(fs::is_directory(w + "tmp"));
    EXPECT_EQ(ZKUtils::getTemporaryFolderPath(), w + "tmp/");
    EXPECT_EQ(ZKUtils::getDeviceType(), "Desktop");
    EXPECT_FALSE(ZKUtils::isLowPerformanceDevice());
}

// Quitting: the exit confirmation waits for its answer; yes ends the game
// through the bridge's action 16, no leaves it running. Headless without
// anyone to answer, yes is the default.
TEST_F(HostServicesTest, ExitConfirmation) {
    install();
    JNICommon::exitAppConfirm();
    ASSERT_TRUE(services_->isDialogShowing());
    EXPECT_TRUE(services_->answerDialog(false));
    settle();
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());
    EXPECT_FALSE(services_->answerDialog(true));  // nothing up any more

    JNICommon::exitAppConfirm();
    EXPECT_TRUE(services_->backKey());  // the back key says no
    settle();
    EXPECT_FALSE(stage::Director::getInstance()->isEnded());

    JNICommon::exitAppConfirm();
    EXPECT_TRUE(services_->answerDialog(true));
    settle();
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

TEST_F(HostServicesTest, HeadlessDefaultSaysYes) {
    install(false, false);
    ask(HostAction::AskYesNo, 7, "Keep this look?");
    EXPECT_FALSE(services_->isDialogShowing());
    settle();
    EXPECT_EQ(receiver_->got, (std::vector<std::pair<int, std::string>>{{7, "1"}}));
    JNICommon::exitAppConfirm();
    settle();
    EXPECT_TRUE(stage::Director::getInstance()->isEnded());
}

// A yes/no question: the answer is "1" or "0" with the question's tag, sent
// from the host's thread and handed to the receiver on the main thread.
TEST_F(HostServicesTest, QuestionsAnswerWithTheirTag) {
    install();
    ask(HostAction::AskYesNo, 4, "Keep this look?");
    ask(HostAction::AskYesNo, 5, "And this one?");  // waits behind the first
    EXPECT_TRUE(services_->answerDialog(true));
    settle();
    EXPECT_TRUE(services_->isDialogShowing());
    EXPECT_TRUE(services_->answerDialog(false));
    settle();
    EXPECT_EQ(receiver_->got, (std::vector<std::pair<int, std::string>>{{4, "1"}, {5, "0"}}));
    EXPECT_TRUE(receiver_->onMainThread);
}

// The camera: the game's picture on the backdrop (a user's photo here),
// written as a new file whose path comes back through the callback.
TEST_F(HostServicesTest, CameraAnswersAComposedPhoto) {
    const std::string backdrop = writable_ + "/backdrop.png";
    const std::string picture = writable_ + "/princess.png";
    writePicture(backdrop, 400, 300, {0, 0, 255, 255});
    stage::Image princess;
    princess.initWithSize(10, 20, {0, 0, 0, 0});
    for (int y = 5; y < 15; ++y)
        for (int x = 0; x < 10; ++x) princess.setPixel(x, y, {255, 0, 0, 255});
    ASSERT_TRUE(princess.saveToFile(picture));
    install(false, true, backdrop);

    for (int shot = 1; shot <= 2; ++shot) {
        ZKUtils::showARCamera(9, picture.c_str(), true, false, false, true, receiver_,
                              zk_callback_selector(&Receiver::onAnswer), true, "");
        settlePhoto();
    }
    ASSERT_EQ(receiver_->got.size(), 2u);
    EXPECT_EQ(receiver_->got[0].first, 9);
    EXPECT_NE(receiver_->got[0].second, receiver_->got[1].second);  // a new file each time
    stage::Image photo;
    ASSERT_TRUE(photo.initWithImageFile(receiver_->got[0].second));
    EXPECT_EQ(photo.getWidth(), 400);
    EXPECT_EQ(photo.getHeight(), 300);
    // The picture's transparent parts show the backdrop, its opaque middle covers it.
    const stage::Color4B corner = photo.getPixel(5, 5), middle = photo.getPixel(200, 160);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(middle.r, 255);
    EXPECT_EQ(middle.b, 0);

    // An unreadable picture: one log line, no answer.
    clearLogs();
    ZKUtils::showARCamera(9, (writable_ + "/missing.png").c_str(), true, false, false, true,
                          receiver_, zk_callback_selector(&Receiver::onAnswer), true, "");
    settlePhoto();
    EXPECT_EQ(receiver_->got.size(), 2u);
    EXPECT_EQ(countLogs("camera: no photo: cannot read the picture"), 1u);
}

// Sharing copies into the outbox; the album keeps new files; notifications
// stay in a file across starts and are listed at the next.
TEST_F(HostServicesTest, ShareAlbumAndNotificationsKeepFiles) {
    install();
    const std::string w = writable_ + "/";
    const std::string picture = w + "look.png";
    writePicture(picture, 4, 4, {255, 0, 0, 255});
    ZKUtils::facebookUploadPhoto(picture.c_str(), nullptr, nullptr);
    ZKUtils::facebookUploadPhoto(picture.c_str(), nullptr, nullptr);
    EXPECT_TRUE(services_->answerGate(GateReply::Right));  // the second waits behind
    EXPECT_TRUE(services_->answerGate(GateReply::Right));
    ZKUtils::callaction_void(HostAction::AlbumNewFile, picture.c_str());
    ZKUtils::callaction_void(HostAction::AlbumChanged, "");
    ZKUtils::addLocalNotification("The princess misses you", 3600, true, "x");
    settle();
    EXPECT_TRUE(fs::exists(w + "outbox/look.png"));
    EXPECT_TRUE(fs::exists(w + "outbox/look 2.png"));
    EXPECT_TRUE(fs::exists(w + "album/look.png"));
    EXPECT_TRUE(logged("album changed: 1 pictures in " + w + "album/"));

    dropServices();
    clearLogs();
    install();
    EXPECT_TRUE(logged("1 local notifications kept in"));
    EXPECT_TRUE(logged("The princess misses you"));
    ZKUtils::clearAllLocalNotifications();
    dropServices();
    clearLogs();
    install();
    EXPECT_FALSE(logged("local notifications kept"));
}

// What leaves the game (a picture shared, an address, an e-mail) waits for
// a grown-up's answer at the gate; any other way out of it does nothing, and
// with nobody to answer (headless) nothing leaves.
TEST_F(HostServicesTest, WhatLeavesTheGameWaitsForTheGrownUpsGate) {
    install();
    const std::string w = writable_ + "/";
    const std::string picture = w + "look.png";
    writePicture(picture, 4, 4, {255, 0, 0, 255});
    auto shared = [&] { return fs::exists(w + "outbox/look.png"); };

    ZKUtils::facebookUploadPhoto(picture.c_str(), nullptr, nullptr);
    EXPECT_TRUE(services_->isGateShowing());
    settle();
    EXPECT_FALSE(shared());
    EXPECT_TRUE(services_->backKey());  // the back key is "Not now"
    EXPECT_FALSE(services_->isGateShowing());
    ZKUtils::facebookUploadPhoto(picture.c_str(), nullptr, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(services_->answerGate(GateReply::Wrong));
    EXPECT_FALSE(services_->isGateShowing());
    settle();
    EXPECT_FALSE(shared());
    ZKUtils::facebookUploadPhoto(picture.c_str(), nullptr, nullptr);
    EXPECT_TRUE(services_->answerGate(GateReply::Right));
    settle();
    EXPECT_TRUE(shared());
    EXPECT_EQ(services_->gatePasses(), 1);

    ZKUtils::callaction_void(HostAction::OpenUrl, "https://example.org/");
    ZKUtils::callaction_void(HostAction::SendEMail, "a|b|c|d");
    EXPECT_FALSE(logged("would open the address"));
    EXPECT_TRUE(services_->answerGate(GateReply::Right));
    EXPECT_TRUE(services_->answerGate(GateReply::Cancel));
    EXPECT_TRUE(logged("would open the address (not opened here): https://example.org/"));
    EXPECT_FALSE(logged("e-mail (not sent here)"));
    EXPECT_FALSE(services_->answerGate(GateReply::Right));  // none up any more
    dropServices();

    install(false, false);
    fs::remove_all(w + "outbox");
    ZKUtils::facebookUploadPhoto(picture.c_str(), nullptr, nullptr);
    EXPECT_FALSE(services_->isGateShowing());
    settle();
    EXPECT_FALSE(shared());
    EXPECT_TRUE(logged("grown-ups' gate: nobody to answer it here, so nothing done: share"));
}

// Kid-safe by default: no banner, no size, no card. With --ads the banner
// strip appears with the size the host reports, and a tap closes the card.
TEST_F(HostServicesTest, AdsOnlyWithTheOption) {
    install();
    JNICommon::showAdmob();
    JNICommon::showInterstitial(0);
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::IsBannerVisible, ""), "N");
    EXPECT_EQ(JNICommon::getAdomHeight(), 0);
    JNICommon::hiddenAdmob();
    dropServices();

    install(true);
    JNICommon::showAdmob();
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::IsBannerVisible, ""), "Y");
    EXPECT_GT(JNICommon::getAdomHeight(), 0);
    const stage::Size px = salon_host::AdPlaceholders::bannerPixels();
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::AdSize, "5"),
              "{" + std::to_string(int(px.width)) + "," + std::to_string(int(px.height)) + "}");
    JNICommon::showInterstitial(0);
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::BackPressed, ""),
              "1");  // the back key closed the card
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::BackPressed, ""), "0");
    JNICommon::hiddenAdmob();
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::IsBannerVisible, ""), "N");

    // The game switching advertising off wins over --ads.
    ZKUtils::setAdsDisabled(true);
    ZKUtils::callaction_void(HostAction::ShowBanner, "5,-2,-1,0,0,,0,0");
    EXPECT_EQ(ZKUtils::callaction_retstr(HostAction::IsBannerVisible, ""), "N");
    ZKUtils::setAdsDisabled(false);
}

// Every action of the one table is documented in docs/host.md, and the
// documentation names no code the table lacks; the host has a row for every
// action the game sends it.
TEST(HostActionTable, DocumentedAndHandled) {
    std::ifstream doc(SALON_SOURCE_DIR "/docs/host.md");
    std::set<int> documented;
    const std::regex number("\\d+");
    for (std::string line; std::getline(doc, line);) {
        if (line.rfind("| ", 0) != 0) continue;
        const std::string first = line.substr(2, line.find('|', 2) - 2);
        if (first.find_first_not_of("0123456789,/ ") != std::string::npos) continue;
        for (std::sregex_iterator it(first.begin(), first.end(), number), end; it != end; ++it)
            documented.insert(std::stoi(it->str()));
    }
    std::set<int> inTable;
    for (const HostActionRow& row : kHostActions) inTable.insert(row.code);
    EXPECT_EQ(documented, inTable);
    for (const HostActionRow& row : kHostActions) {
        bool toHost = row.call == HostCall::Void || row.call == HostCall::Callback ||
                      row.call == HostCall::Text;
        EXPECT_EQ(HostServices::handles(row.action), toHost) << row.name;
    }
}
