#pragma once

#include <string>

#include "game/ui/Dialog.h"

namespace stage {
class EditBox;
}
class OutputConfirmDelegate;

// The authors' dialog that writes the look on the model as a level: it asks
// for a level number 1..18 and hands the zero-based index to its listener.
// It reports success only when the level's files were written.
class OutputConfirm : public Dialog {
public:
    static constexpr int kBoxTouchPriority = -139;
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 18;

    static OutputConfirm* create();
    bool init() override;

    void callBackForokBtn(stage::Ref* sender = nullptr);
    void callBakcForCancelBtn(stage::Ref* sender = nullptr);
    void hidden();

    // The files an export of the zero-based level writes into the writable folder.
    static std::string picturePath(int level);
    static std::string settingsPath(int level);
    static std::string hairPicturePath(int level);
    // The target picture the target view and the result view show, written
    // after a successful export: the look's picture at half size.
    static std::string targetPicturePath(int level);
    static constexpr int kTargetWidth = 384;
    static constexpr int kTargetHeight = 576;

    stage::EditBox* getNumberBox() const { return numberBox; }

    OutputConfirmDelegate* delegate = nullptr;

    // Set by the host for grown-up level authors (salon --author): the play
    // view then shows a button that opens this dialog. Off in the game.
    static bool authorMode;

private:
    void writeTargetPicture(int level);
    // Puts the writable folder first on the search paths, so the author can
    // play a level just written.
    void playWrittenLevels();

    stage::EditBox* numberBox = nullptr;
};
