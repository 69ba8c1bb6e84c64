/*
 * Asks the author for a level number and has the delegate export the current look as that level.
 * The confirm button turns the number into an index, notes the write times of three files, calls
 * the delegate and compares the times again. Only when the three are newly written does it make
 * the small target picture, put the writable folder into the search paths and close. A wrong
 * number or a failed export leaves the dialog open for another try.
 */
#include "game/play/OutputConfirm.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemFont.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "game/play/OutputConfirmDelegate.h"

bool OutputConfirm::authorMode = false;

namespace {

namespace fs = std::filesystem;

// When the file was last written; the epoch when it does not exist.
fs::file_time_type writtenAt(const std::string& path) {
    // With an error code the call does not throw for a missing file, which is an ordinary case
    // before a level's first export.
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(path, ec);
    return ec ? fs::file_time_type::min() : t;
}

// "12" → 12; anything that is not a whole decimal number → 0.
int levelNumber(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // Text left over after the digits gives 0, as for "12a". 0 lies outside 1 to 18, so the caller
    // rejects it like any other wrong number.
    return end && *end == '\0' ? static_cast<int>(n) : 0;
}

}  // namespace

OutputConfirm* OutputConfirm::create() {
    auto* dialog = new OutputConfirm();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    // The pool owns the dialog from here, so the caller has to add it to a parent to keep it. A
    // dialog whose init() failed is deleted above and does not reach the pool.
    dialog->autorelease();
    return dialog;
}

// These paths have to match the names that the export writes, otherwise the time check in
// callBackForokBtn() reports a failure.
std::string OutputConfirm::picturePath(int level) {
    return stage::FileUtils::getInstance()->getWritablePath() + stage::format("check%i.png", level);
}

std::string OutputConfirm::settingsPath(int level) {
    return stage::FileUtils::getInstance()->getWritablePath() +
           stage::format("check%d.plist", level);
}

std::string OutputConfirm::hairPicturePath(int level) {
    return stage::FileUtils::getInstance()->getWritablePath() +
           stage::format("hairPic%d.png", level);
}

bool OutputConfirm::init() {
    if (!initDialog()) return false;
    // The delegate has to be set after init(), which clears it.
    delegate = nullptr;
    const stage::Point centre = stage::Director::getInstance()->getVisibleRect().center();

    numberBox = stage::EditBox::create(stage::Size(200, 60), "orange_edit.png");
    if (!numberBox) return false;
    numberBox->setPlaceHolder("0");
    numberBox->setInputMode(stage::EditBoxInputMode::PhoneNumber);
    numberBox->setMaxLength(2);
    numberBox->setPosition(centre);
    numberBox->setTouchPriority(kBoxTouchPriority);
    addChild(numberBox, 0);

    auto* ok = stage::MenuItemFont::create(
        "确认", stage::MenuItem::bind(this, &OutputConfirm::callBackForokBtn));
    ok->setPosition(centre + stage::Point(80, -150));
    auto* cancel = stage::MenuItemFont::create(
        "取消", stage::MenuItem::bind(this, &OutputConfirm::callBakcForCancelBtn));
    cancel->setPosition(centre + stage::Point(-80, -150));
    stage::Menu* menu = stage::Menu::create({ok, cancel});
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kTouchPriority);
    addChild(menu, 1);

    popIn();
    return true;
}

void OutputConfirm::callBackForokBtn(stage::Ref*) {
    if (isClosing()) return;
    const int n = levelNumber(numberBox->getText());
    if (n < kFirstLevel || n > kLastLevel) {
        stage::showMessageBox("只能输入1~18", "错误");
        return;
    }
    // The author counts from 1, the game from 0: "18" becomes level 17 and its picture
    // check17.png.
    const int level = n - 1;
    const std::string files[] = {picturePath(level), settingsPath(level), hairPicturePath(level)};
    fs::file_time_type before[3];
    // Has to be noted before the delegate runs. A file from an earlier export exists already, so
    // its mere presence would prove nothing.
    for (int i = 0; i < 3; ++i) before[i] = writtenAt(files[i]);
    if (delegate) delegate->outputConfirmOK(level);
    for (int i = 0; i < 3; ++i) {
        const fs::file_time_type after = writtenAt(files[i]);
        // A missing file and an unchanged time both count as not written. The latter also covers a
        // dialog without a delegate, where nothing was exported.
        if (after == fs::file_time_type::min() || after == before[i]) {
            // The author can fix the folder and confirm again.
            stage::log("OutputConfirm: %s was not written", files[i].c_str());
            stage::showMessageBox("输出失败", "错误");
            return;
        }
    }
    // Comes after the check because it reads the picture that was just exported.
    writeTargetPicture(level);
    playWrittenLevels();
    hidden();
    delegate = nullptr;
    stage::showMessageBox("输出成功", "成功");
}

std::string OutputConfirm::targetPicturePath(int level) {
    return stage::FileUtils::getInstance()->getWritablePath() +
           stage::format("ttv_tar_%i.png", level);
}

void OutputConfirm::writeTargetPicture(int level) {
    const std::string from = picturePath(level);
    auto* cache = stage::TextureCache::getInstance();
    // An earlier export of this level may still be cached under the same path, and the sprite
    // would then show the old look.
    cache->removeTextureForKey(from);
    stage::Sprite* look = stage::Sprite::create(from);
    stage::RenderTexture* canvas =
        look ? stage::RenderTexture::create(kTargetWidth, kTargetHeight) : nullptr;
    if (!canvas) return;
    // The scale comes from the width alone, and the height follows in proportion. A picture 768
    // wide on a target of 192 would be scaled by 0.25.
    look->setScale(static_cast<float>(kTargetWidth) / look->getContentSize().width);
    look->setPosition(kTargetWidth * 0.5f, kTargetHeight * 0.5f);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(look);
    canvas->end();
    cache->removeTextureForKey(from);
    const std::string to = targetPicturePath(level);
    if (!canvas->saveToFile(to)) stage::log("OutputConfirm: cannot write %s", to.c_str());
    // Drops a target picture loaded earlier, so the next use of this path reads the new file.
    cache->removeTextureForKey(to);
}

// With the writable folder first, a written file is found before one of the same name in a later
// folder. The check for the folder keeps repeated exports from adding it again.
void OutputConfirm::playWrittenLevels() {
    auto* files = stage::FileUtils::getInstance();
    std::vector<std::string> paths = files->getSearchPaths();
    const std::string folder = files->getWritablePath();
    if (std::find(paths.begin(), paths.end(), folder) != paths.end()) return;
    paths.insert(paths.begin(), folder);
    files->setSearchPaths(paths);
}

void OutputConfirm::callBakcForCancelBtn(stage::Ref*) {
    hidden();
}

void OutputConfirm::hidden() {
    // Lets the closing animation start only once, for instance when cancel is tapped twice.
    if (!startClosing()) return;
    popOut();
}
