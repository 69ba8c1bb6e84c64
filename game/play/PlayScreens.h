#pragma once

namespace stage {
class Layer;
class Node;
class Sprite;
}  // namespace stage
class ModelSprite;
class OutputConfirmDelegate;
class ShareMenuDelegate;

// The screens the play view opens on top of itself and the level rating, as
// one replaceable set: by default the model's own rating and level files, the
// target picture, the result view, the share menu and the export dialog, and
// home leads to the start scene through the table of main layers. Tests
// install their own set.
class PlayScreens {
public:
    virtual ~PlayScreens() = default;

    // The set in use; never null.
    static PlayScreens& get();
    // Installs `screens` (not owned; null goes back to the defaults).
    static void install(PlayScreens* screens);

    // --- level rating and level files ---------------------------------------
    // Stars 0..3 for the model's look against the level's target.
    virtual int checkPointResult(ModelSprite* model, int level);
    // Writes the model's look as the level's target.
    virtual void outputSetting(ModelSprite* model, int level);

    // --- target picture of a level -------------------------------------------
    virtual stage::Node* createTargetTipView(int level);
    virtual bool isTargetEnlarged(stage::Node* target);
    virtual bool isTargetBusy(stage::Node* target);
    virtual void setTargetBusy(stage::Node* target, bool busy);
    virtual void switchTargetToReduce(stage::Node* target);

    // --- dialogs ----------------------------------------------------------------
    // The result view of a rated level, comparing against `model`.
    virtual stage::Node* createResultView(int level, int stars, ModelSprite* model);
    virtual stage::Node* createShareMenu(stage::Sprite* picture, ShareMenuDelegate* listener,
                                         bool showBannerOnClose);
    virtual stage::Node* createOutputConfirm(OutputConfirmDelegate* listener);
    // Whether a child of the play view answers the back key itself (the share
    // menu and the result view do).
    virtual bool handlesBackKey(stage::Node* child);

    // --- leaving the play view ---------------------------------------------------
    // The layer home leads to, constructed but not initialised (the transition
    // initialises it).
    virtual stage::Layer* createHomeLayer();
};
