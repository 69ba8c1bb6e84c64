/*
 * Drives an edit box through typed text, taps and the static calls a host uses, then checks the
 * stored text and the order of the delegate's callbacks. Each fixture test starts with one box of
 * 200 by 60 centred at (384, 576), so a tap at that point lands on it. Focus is shared by all
 * boxes, so a tap, a return or a removal changes what the static calls reach. Later tests read
 * what the box shows from its label child and put a message box overlay in the path of the
 * touches.
 */
#include <gtest/gtest.h>

#include "engine/core/TouchDispatcher.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/TextEditing.h"
#include "fx_support.h"

namespace stage {
namespace {

// Turns the callbacks into one list of strings, so a single comparison checks their order as well
// as their content.
struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxTextChanged(EditBox*, const std::string& t) override {
        events.push_back("text:" + t);
    }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

class EditBoxTest : public testing::FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        box_ = EditBox::create({200, 60}, "orange_edit.png");
        box_->setPosition(384, 576);  // centred there
        box_->setDelegate(&rec_);
        scene()->addChild(box_);
    }
    // Both calls use id 1 and the same point, so the dispatcher sees one finished touch without
    // movement and the next tap can use the id again.
    void tap(Point p) {
        auto* d = Director::getInstance()->getTouchDispatcher();
        d->touchesBegan(1, p);
        d->touchesEnded(1, p);
    }
    EditBox* box_ = nullptr;
    Recorder rec_;
};

TEST_F(EditBoxTest, InputModesFilterWhatIsTyped) {
    struct Case {
        EditBoxInputMode mode;
        const char* typed;
        const char* expected;
    };
    // Filtering drops single characters and keeps the rest: "1a2-3 " loses the letter, the dash
    // and the space. Decimal keeps the first point only, so "1.5.2" becomes "1.52".
    const Case cases[] = {
        {EditBoxInputMode::PhoneNumber, "1a2-3 ", "123"},
        {EditBoxInputMode::Numeric, "٣7", "7"},  // only ASCII digits
        {EditBoxInputMode::Decimal, "1.5.2", "1.52"},
        {EditBoxInputMode::SingleLine, "a\nb\tc", "abc"},
        {EditBoxInputMode::Any, "a\nb", "a\nb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The rows share one box, so each has to start from empty text.
        box_->setText("");
        box_->setInputMode(c.mode);
        box_->insertText(c.typed);
        EXPECT_EQ(box_->getText(), c.expected);
    }
}

TEST_F(EditBoxTest, MaximumLengthCountsCharacters) {
    box_->setMaxLength(2);
    box_->setInputMode(EditBoxInputMode::PhoneNumber);
    EXPECT_TRUE(box_->insertText("1"));
    // One of two places is taken, so only the 8 fits. The call still returns true because
    // something was added; the next one finds the box full and returns false.
    EXPECT_TRUE(box_->insertText("89"));
    EXPECT_EQ(box_->getText(), "18");
    EXPECT_FALSE(box_->insertText("7"));
    box_->setInputMode(EditBoxInputMode::SingleLine);
    box_->setText("");
    // Each of these characters takes three bytes in UTF-8, so a limit of 2 keeps six bytes here.
    box_->insertText("只能输入");
    EXPECT_EQ(box_->getText(), "只能");
    box_->deleteBackward();
    EXPECT_EQ(box_->getText(), "只");  // a whole character, not one byte
    box_->setText("abcdef");           // code cuts too
    EXPECT_EQ(box_->getText(), "ab");
}

TEST_F(EditBoxTest, TapFocusesAndTheHostTypesIntoTheFocusedBox) {
    EXPECT_FALSE(EditBox::typeIntoFocused("5"));
    tap({384, 576});
    EXPECT_TRUE(box_->isFocused());
    EXPECT_TRUE(EditBox::typeIntoFocused("42"));
    EditBox::deleteBackwardInFocused();
    EXPECT_EQ(box_->getText(), "4");
    EditBox::returnInFocused();
    EXPECT_FALSE(box_->isFocused());
    // "42" arrives as one change, not two, and the return is reported before the end of editing
    // that it causes.
    EXPECT_EQ(rec_.events,
              (std::vector<std::string>{"begin", "text:42", "text:4", "return", "end"}));
}

TEST_F(EditBoxTest, OneBoxAtATimeAndTouchesElsewhereUnfocus) {
    // This box covers y 270 to 330 and the first one y 546 to 606, so no tap can hit both, and
    // (10, 10) misses both.
    EditBox* other = EditBox::create({200, 60}, "");
    other->setPosition(384, 300);
    scene()->addChild(other);
    tap({384, 576});
    tap({384, 300});
    EXPECT_EQ(EditBox::getFocused(), other);
    EXPECT_FALSE(box_->isFocused());
    tap({10, 10});
    EXPECT_EQ(EditBox::getFocused(), nullptr);
    box_->focus();
    box_->removeFromParent();  // leaving the tree gives the focus up
    EXPECT_EQ(EditBox::getFocused(), nullptr);
}

TEST(TextEditing, MalformedBytesAreKeptOneByOne) {
    std::string bad = "a\xe4\xb8";  // a truncated three-byte character
    EXPECT_EQ(utf8Length(bad), 3u);
    // The two stray bytes count as one character each, which gives 3 with the "a", and dropping
    // the last takes off only \xb8.
    EXPECT_EQ(utf8DropLast(bad), "a\xe4");
    EXPECT_EQ(utf8Prefix("日本語", 2), "日本");
}

TEST_F(EditBoxTest, MessageBoxIsLoggedAndHandedToTheHost) {
    std::vector<std::string> shown;
    // The handler writes to a local by reference, so it must be replaced before the test returns;
    // the call hands back the previous handler for that.
    auto old = setMessageBoxHandler([&](const std::string& text, const std::string& title) {
        shown.push_back(title + "/" + text);
    });
    showMessageBox("输出成功", "成功");
    setMessageBoxHandler(old);
    showMessageBox("only logged", "t");
    EXPECT_EQ(shown, (std::vector<std::string>{"成功/输出成功"}));
    EXPECT_TRUE(logged("MessageBox [成功] 输出成功"));
    EXPECT_TRUE(logged("MessageBox [t] only logged"));
}

}  // namespace
}  // namespace stage

#include "engine/platform/MessageBoxOverlay.h"
#include "engine/scene/Label.h"

namespace stage {
namespace {

std::string shownText(EditBox* box) {
    for (Node* n : box->getChildren())
        if (auto* l = dynamic_cast<Label*>(n)) return l->getString();
    return "<none>";
}

TEST_F(EditBoxTest, ShowsPlaceholderTextAndCaret) {
    box_->setPlaceHolder("0");
    EXPECT_EQ(shownText(box_), "0");
    box_->focus();
    // Focus hides the placeholder even though nothing has been typed yet.
    EXPECT_EQ(shownText(box_), "|");
    box_->insertText("12");
    EXPECT_EQ(shownText(box_), "12|");
    box_->unfocus();
    EXPECT_EQ(shownText(box_), "12");
}

// Claims each touch offered to it, so a count of 0 means the overlay kept the touch.
struct Counter : TouchDelegate {
    int began = 0;
    bool touchBegan(Touch*) override {
        ++began;
        return true;
    }
};

TEST_F(EditBoxTest, MessageBoxOverlayQueuesAndHoldsTouchesUntilOk) {
    MessageBoxOverlay* overlay = MessageBoxOverlay::create();
    // A reference of the test's own keeps the raw pointer valid up to the last check.
    RefPtr<MessageBoxOverlay> keep(overlay);
    overlay->install();
    Counter game;
    auto* d = Director::getInstance()->getTouchDispatcher();
    d->addTargetedDelegate(&game, -500, true);
    showMessageBox("只能输入1~18", "错误");
    showMessageBox("输出成功", "成功");
    EXPECT_TRUE(overlay->isShowing());
    EXPECT_EQ(overlay->getTitle(), "错误");
    // Only messages behind the one on show are counted, so two messages leave 1 waiting.
    EXPECT_EQ(overlay->waiting(), 1u);
    tap({5, 5});  // not on OK: swallowed, nothing else happens
    EXPECT_EQ(game.began, 0);
    EXPECT_EQ(overlay->getTitle(), "错误");
    tap(overlay->okButtonRect().center());
    EXPECT_EQ(overlay->getTitle(), "成功");
    tap(overlay->okButtonRect().center());
    EXPECT_FALSE(overlay->isShowing());
    tap({5, 5});
    EXPECT_EQ(game.began, 1);  // the game has its touches back
    // The counter lives on the stack, so the dispatcher must let go of it before the test ends.
    d->removeDelegate(&game);
    setMessageBoxHandler({});
}

}  // namespace
}  // namespace stage
