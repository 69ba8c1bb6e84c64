// What a person sees of the princess, checked on the drawn pictures: her head
// keeps its hair whatever the style, length and magic bangs; her lids are her
// own skin while she blinks; the detail panel shows her skin and hair, not
// another girl's. The same looks are written out by `make lookbook`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "engine/base/StringFormat.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TableView.h"
#include "engine/scene/TableViewCell.h"
#include "game/model/HairSprite.h"
#include "game/model/ModelSprite.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolIconSprite.h"
#include "game/tools/ToolVariantCounts.h"
#include "game/tools/ToolsScrollView.h"

namespace {

void setStyleAndLength(ModelSprite* model, int style, int length) {
    for (size_t i = 0; i < 6; ++i) {
        HairSprite* piece = model->getHair(i);
        model->hairChange(piece, style);
        while (piece->lengthIdx > length) model->hairCut(piece);
    }
}

int distance(stage::Color4B a, stage::Color4B b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The skin colour of a skin, read off the body picture's forehead.
stage::Color4B skinColour(int skin) {
    stage::Image body;
    const std::string path = stage::FileUtils::getInstance()->fullPathForFilename(
        stage::format("mosp_skin_%d.png", skin));
    if (!body.initWithImageFile(path)) return {};
    return body.getPixel(217, body.getHeight() - 1 - 780);
}

// Which skin a picture shows most of: the skin whose colour the most of its
// opaque pixels are close to; -1 when it shows none.
int skinShown(const std::string& picture) {
    stage::Image img;
    if (!img.initWithImageFile(stage::FileUtils::getInstance()->fullPathForFilename(picture)))
        return -1;
    int counts[3] = {};
    stage::Color4B refs[3] = {skinColour(0), skinColour(1), skinColour(2)};
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x) {
            const stage::Color4B p = img.getPixel(x, y);
            if (p.a < 250) continue;
            for (int s = 0; s < 3; ++s) counts[s] += distance(p, refs[s]) <= 12;
        }
    int best = -1;
    for (int s = 0; s < 3; ++s)
        if (counts[s] > 0 && (best < 0 || counts[s] > counts[best])) best = s;
    return best;
}

class LookCheckTest : public ModelTest {
protected:
    // The points of the head a person reads as "her head": the face, and the
    // hair that rounds it off above the crown (40 units of it at the top).
    // Any see-through pixel there is a hole in her head.
    static std::vector<stage::Point> headOutline() {
        std::vector<stage::Point> points;
        const float cx = 217, cy = 650, rx = 186, ry = 872 - 650 + 40;
        for (float y = cy; y <= cy + ry; y += 3)
            for (float x = cx - rx; x <= cx + rx; x += 3) {
                const float dx = (x - cx) / rx, dy = (y - cy) / ry;
                if (dx * dx + dy * dy <= 1) points.push_back({x, y});
            }
        return points;
    }
    float eyeFrame(ModelSprite* model) {
        return model->getEyeArmature()->getAnimation()->getCurrentFrame();
    }
    void advanceToEyeFrame(ModelSprite* model, float frame) {
        for (int i = 0; i < 600 && eyeFrame(model) < frame; ++i) advance(1.0 / 60);
    }
};

class HeadOutlineTest : public LookCheckTest, public ::testing::WithParamInterface<int> {};

TEST_P(HeadOutlineTest, EveryLengthWithAndWithoutEachMagicBangsLeavesNoHoleInTheHead) {
    const int style = GetParam();
    const std::vector<stage::Point> outline = headOutline();
    for (int length = 1; length <= 4; ++length)
        for (int bangs = 0; bangs <= 6; ++bangs) {
            SCOPED_TRACE(
                stage::format("style %d, length %d, magic bangs %d", style, length, bangs));
            scene()->removeAllChildren();
            ModelSprite* model = makeModel(style % 3);
            ASSERT_NE(model, nullptr);
            setStyleAndLength(model, style, length);
            if (bangs) model->hairChange(nullptr, bangs);
            stage::Image* img = drawScene();
            int holes = 0;
            stage::Point first;
            for (const stage::Point& p : outline)
                if (pixelAt(img, p).a < 200 && holes++ == 0) first = p;
            img->release();
            EXPECT_EQ(holes, 0) << "first at model point (" << first.x << ", " << first.y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Styles, HeadOutlineTest, ::testing::Range(1, 11));

TEST_F(LookCheckTest, HalfClosedAndShutLidsAreTheFacesOwnSkin) {
    // Lid points: above the eye centres at mid-blink (frame 122.5 of "act",
    // the lids half down), and inside the eyes with the lids shut (124.5).
    struct Moment {
        float frame;
        std::vector<stage::Point> lid;
    };
    const Moment moments[] = {{122.5f, {{138, 645}, {298, 645}}},
                              {124.5f, {{138, 600}, {298, 600}, {120, 620}, {316, 620}}}};
    const stage::Point face{218, 625};  // between the eyes
    for (int skin = 0; skin < 3; ++skin) {
        scene()->removeAllChildren();
        ModelSprite* model = makeModel(skin);
        ASSERT_NE(model, nullptr);
        for (const Moment& m : moments) {
            advanceToEyeFrame(model, m.frame);
            stage::Image* img = drawScene();
            const stage::Color4B skinAt = pixelAt(img, face);
            for (const stage::Point& p : m.lid)
                EXPECT_LE(distance(pixelAt(img, p), skinAt), 9)
                    << "skin " << skin << ", frame " << m.frame << ", lid at (" << p.x << ", "
                    << p.y << ")";
            img->release();
        }
    }
}

// The lists whose pictures show her face or hair.
const ToolsType kFaceLists[] = {ToolsTypeBangs,    ToolsTypeEyebrow, ToolsTypeEyeshadow,
                                ToolsTypeEyelash,  ToolsTypePupil,   ToolsTypeRouge,
                                ToolsTypeLipgloss, ToolsTypeEarring};

TEST_F(LookCheckTest, TheShelfsPanelShowsThePrincesssOwnSkinInEveryPicture) {
    ToolVariantCounts::reset();
    for (int skin = 0; skin < 3; ++skin) {
        EXPECT_EQ(skinShown(stage::format("mosp_skin_%d.png", skin)), skin);
        for (ToolsType type : kFaceLists) {
            const int count = ToolVariantCounts::count(ToolDetailsView::catalogueIndexOf(type));
            ASSERT_GT(count, 1);
            // Entry 0 of most of these lists is the crossed "none" picture.
            for (int idx = 1; idx < count; ++idx)
                EXPECT_EQ(skinShown(ToolDetailsView::itemPictureOf(type, idx, skin)), skin)
                    << "tool " << type << ", entry " << idx << ", princess of skin " << skin;
        }
    }
}

TEST_F(LookCheckTest, TheShelfOpensThePanelForThePrincesssSkin) {
    ToolVariantCounts::reset();
    for (int skin = 0; skin < 3; ++skin) {
        scene()->removeAllChildren();
        ModelSprite* model = makeModel(skin);
        ToolsScrollView* shelf = ToolsScrollView::create();
        ASSERT_NE(shelf, nullptr);
        shelf->setupWithMode(ToolsScrollModeFree);
        shelf->setRef(nullptr, model);
        scene()->addChild(shelf, 66);
        advance(1.05);
        // Page to the eyebrow pencil, tap it and let the panel slide in.
        ToolIconSprite* pencil = nullptr;
        for (ToolIconSprite* i : shelf->icons())
            if (i->getToolType() == ToolsTypeEyebrow) pencil = i;
        ASSERT_NE(pencil, nullptr);
        const float page = shelf->getBackground()->getContentSize().width;
        while (shelf->getCurPage() < static_cast<int>(pencil->getHomePos().x / page) + 1) {
            drag({484, 12}, {284, 12}, 0.1, 4);
            advance(0.2);
        }
        tap(shelf->getPageContainer()->convertToWorldSpace(pencil->getHomePos()));
        ToolDetailsView* panel = shelf->getDetailView();
        ASSERT_NE(panel, nullptr);
        advance(1.5);
        int checked = 0;
        for (int idx = 0; idx < panel->getCellCount(); ++idx) {
            stage::TableViewCell* cell = panel->getTableView()->cellAtIndex(idx);
            if (!cell) continue;
            auto* item = dynamic_cast<stage::Sprite*>(cell->getChildByTag(99));
            const std::string want = ToolDetailsView::itemPictureOf(ToolsTypeEyebrow, idx, skin);
            EXPECT_TRUE(shows(item, want.c_str())) << "skin " << skin << ", entry " << idx;
            ++checked;
        }
        EXPECT_GT(checked, 3);
    }
}

}  // namespace
