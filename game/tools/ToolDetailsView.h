#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/TableView.h"
#include "game/tools/ToolDetailsViewDelegate.h"
#include "game/tools/ToolsType.h"

namespace stage {
class Dictionary;
class Sprite;
}  // namespace stage
class ToolDetailDrag;

// The panel of a list tool's variants that slides in at the right edge: colour
// swatches for the skin, pen and spray, pictures for the rest. A tap chooses an
// entry; a picture pulled out to the left follows the finger and is dropped
// where it is let go. Everything is reported to the delegate (the shelf).
class ToolDetailsView : public stage::Layer,
                        public stage::TableViewDataSource,
                        public stage::TableViewDelegate {
public:
    static constexpr int kTouchPriority = 1;
    static constexpr float kSlideSeconds = 0.25f;
    static constexpr float kIntroSeconds = 0.8f;
    // What removeTDV returns: the wait before the next panel may come in.
    static constexpr float kRemoveDelay = 0.5f;
    // Shown when a colour list lacks an entry's colour: a plain mid grey.
    static constexpr stage::Color3B kFallbackColour{150, 150, 150};

    // `princessSkin` is her skin: the pictures of the lists that show her face
    // or hair show her skin and its hair colour.
    static ToolDetailsView* createWithToolsType(ToolsType type, int princessSkin = 0);
    bool initWithToolsType(ToolsType type, int princessSkin = 0);
    ~ToolDetailsView() override;

    // 1 for the skin, type - 11 for types 13 to 26, 0 for tools without a list.
    static int catalogueIndexOf(ToolsType type);
    // The picture an entry of a list shows for a princess of the skin:
    // "tdv_icon_%d_%d.png" (the fair skin's), or its twin for another skin,
    // "tdv_icon_%d_%d_%d.png" with the skin last, where one exists.
    static std::string itemPictureOf(ToolsType type, int idx, int princessSkin);

    void setDelegate(ToolDetailsViewDelegate* d) { delegate = d; }
    ToolDetailsViewDelegate* getDelegate() const { return delegate; }
    ToolsType getToolType() const { return toolType; }
    bool isShown() const { return shown; }

    void showTDV(float delay);
    void setCurVisible(bool visible);
    float removeTDV();
    void removeSelf();
    void tableViewInitAnimal();
    void enableTableViewAfterInitAnimal();
    stage::Color3B getColor3B(int idx);
    void dragMove(const stage::Point& p);

    stage::Sprite* getBackground() const { return background; }
    stage::TableView* getTableView() const { return tableView; }
    int getCellCount() const { return cellCount; }
    bool isColourMode() const { return colourMode; }
    stage::Sprite* getColourTip() const { return colourTip; }
    ToolDetailDrag* getDragSprite() const { return dragSprite; }
    stage::Point shownPosition() const;
    stage::Point hiddenPosition() const;

    // Table data source and delegate.
    stage::Size cellSizeForTable(stage::TableView*) override { return cellSize; }
    stage::TableViewCell* tableCellAtIndex(stage::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(stage::TableView*) override;
    void tableCellTouched(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellHighlight(stage::TableView* table, stage::TableViewCell* cell) override;
    void tableCellUnhighlight(stage::TableView* table, stage::TableViewCell* cell) override;

    bool touchBegan(stage::Touch* touch) override;
    void touchMoved(stage::Touch* touch) override;
    void touchEnded(stage::Touch* touch) override;
    void touchCancelled(stage::Touch* touch) override { touchEnded(touch); }

private:
    int skin = 0;
    bool isPenOrSpray() const { return toolType == ToolsTypePen || toolType == ToolsTypeSpray; }
    void buildColourCell(stage::TableViewCell* cell, int idx);
    void buildItemCell(stage::TableViewCell* cell, int idx);
    void prepareDrag(stage::TableViewCell* cell);
    void startDrag(const stage::Point& at);
    void dropDragSprite();
    void moveColourTip(stage::TableViewCell* cell, int idx);
    void setTouchesOn(bool on);
    void loadColourTable(int catalogue);

    ToolsType toolType = ToolsTypeSkin;
    ToolDetailsViewDelegate* delegate = nullptr;  // not owned
    stage::Sprite* colourTip = nullptr;           // retained
    int colourTipIdx = -1;                        // the entry the ring marks
    stage::Sprite* background = nullptr;          // child
    bool shown = false;
    stage::Size cellSize{96, 106};
    stage::TableView* tableView = nullptr;  // child of background
    int cellCount = 0;
    bool colourMode = false;
    bool itemMode = false;
    stage::Dictionary* colourTable = nullptr;     // retained
    ToolDetailDrag* dragSprite = nullptr;         // retained
    stage::TableViewCell* touchedCell = nullptr;  // not owned
    stage::Point touchStart;
    std::set<int> reportedColours;  // entries whose missing colour was logged
};
