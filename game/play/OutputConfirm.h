#pragma once

#include <string>

#include "engine/scene/LayerColor.h"

namespace stage {
class EditBox;
}
class OutputConfirmDelegate;

// The authors' dialog that writes the look on the model as a level: it asks
// for a level number 1..18 and hands the zero-based index to its listener.
// It reports success only when the level's files were written.
class OutputConfirm : public stage::LayerColor {
public:
    static constexpr int kTouchPriority = -138;
    static constexpr int kBoxTouchPriority = -139;
    static constexpr int kFirstLevel = 1;
    static constexpr int kLastLevel = 18;

    static OutputConfirm* create();
    bool init() override;

    void callBackForokBtn(stage::Ref* sender = nullptr);
    void callBakcForCancelBtn(stage::Ref* sender = nullptr);
    void hidden();

    void registerWithTouchDispatcher() override;
    bool touchBegan(stage::Touch*) override { return true; }

    // The files an export of the zero-based level writes into the writable folder.
    static std::string picturePath(int level);
    static std::string settingsPath(int level);
    static std::string hairPicturePath(int level);

    stage::EditBox* getNumberBox() const { return numberBox; }

    OutputConfirmDelegate* delegate = nullptr;

    // Set by the host for grown-up level authors (salon --author): the play
    // view then shows a button that opens this dialog. Off in the game.
    static bool authorMode;

private:
    stage::EditBox* numberBox = nullptr;
    bool closing = false;
};
