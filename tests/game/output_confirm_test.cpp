/*
 * Drives the export dialog through its number box and OK button, with a recording delegate
 * standing in for the real exporter. A test opens a dialog on the scene, sets a text and presses
 * OK, then looks at the levels the delegate received, the message box in the log and whether the
 * dialog still hangs on the scene. The delegate's write switch decides whether the export's files
 * appear on disk, which is how an export is made to succeed or fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "ScreenTestFixture.h"
#include "engine/scene/EditBox.h"
#include "game/play/OutputConfirm.h"
#include "game/play/OutputConfirmDelegate.h"

namespace {

// Writes the files an export writes, unless told to fail.
struct RecordingExporter : OutputConfirmDelegate {
    // The level is recorded before the write switch is read, so a failed export still counts as an
    // attempt.
    void outputConfirmOK(int level) override {
        levels.push_back(level);
        if (!write) return;
        for (const std::string& path :
             {OutputConfirm::picturePath(level), OutputConfirm::settingsPath(level),
              OutputConfirm::hairPicturePath(level)})
            std::ofstream(path) << "x";
    }
    std::vector<int> levels;
    bool write = true;
};

class OutputConfirmTest : public ScreenTest {
protected:
    OutputConfirm* open() {
        OutputConfirm* dialog = OutputConfirm::create();
        dialog->delegate = &exporter_;
        scene()->addChild(dialog, 181818);
        return dialog;
    }
    // A closing dialog leaves the scene after a delay, so callers advance time before asking.
    bool isOpen(OutputConfirm* dialog) const { return dialog->getParent() == scene(); }
    RecordingExporter exporter_;
};

TEST_F(OutputConfirmTest, NumbersOutsideOneToEighteenKeepTheDialogOpen) {
    OutputConfirm* dialog = open();
    EXPECT_EQ(dialog->getNumberBox()->getMaxLength(), 2);
    EXPECT_EQ(dialog->getNumberBox()->getInputMode(), stage::EditBoxInputMode::PhoneNumber);
    for (const char* text : {"0", "", "19", "ab", "-1"}) {
        SCOPED_TRACE(text);
        clearLogs();
        dialog->getNumberBox()->setText(text);
        dialog->callBackForokBtn();
        advance(0.3);
        EXPECT_TRUE(logged("MessageBox [错误] 只能输入1~18"));
        EXPECT_TRUE(isOpen(dialog));
    }
    EXPECT_TRUE(exporter_.levels.empty());
}

TEST_F(OutputConfirmTest, TheTypedNumberExportsThatLevelIndex) {
    // Typed numbers count from 1 and levels from 0; a leading zero is accepted, so "07" gives 6.
    for (auto [text, level] : {std::pair{"18", 17}, std::pair{"1", 0}, std::pair{"07", 6}}) {
        SCOPED_TRACE(text);
        clearLogs();
        exporter_.levels.clear();
        OutputConfirm* dialog = open();
        // The extra reference keeps the pointer valid for the checks made after the dialog has
        // left the scene.
        dialog->retain();
        dialog->getNumberBox()->setText(text);
        dialog->callBackForokBtn();
        EXPECT_EQ(exporter_.levels, std::vector<int>{level});
        EXPECT_TRUE(logged("MessageBox [成功] 输出成功"));
        EXPECT_EQ(dialog->delegate, nullptr);
        advance(0.3);
        EXPECT_FALSE(isOpen(dialog));
        dialog->release();
    }
}

TEST_F(OutputConfirmTest, AFailedExportSaysSoAndTheDialogStaysUsable) {
    OutputConfirm* dialog = open();
    exporter_.write = false;
    dialog->getNumberBox()->setText("3");
    dialog->callBackForokBtn();
    advance(0.3);
    EXPECT_FALSE(logged("输出成功"));
    EXPECT_TRUE(logged("MessageBox [错误]"));
    EXPECT_TRUE(isOpen(dialog));
    exporter_.write = true;
    dialog->callBackForokBtn();
    // The box still holds "3" from the failed try, so both presses pass level 2.
    EXPECT_EQ(exporter_.levels, (std::vector<int>{2, 2}));
    EXPECT_TRUE(logged("MessageBox [成功] 输出成功"));

    stage::RefPtr<OutputConfirm> other(open());
    other->callBakcForCancelBtn();
    advance(0.3);
    EXPECT_FALSE(isOpen(other.get()));
}

}  // namespace
