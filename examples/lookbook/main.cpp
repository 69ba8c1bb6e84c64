// The look book: pictures of the princess as the engine draws her, one per
// look, so that anyone can judge her without playing. Besides the chosen looks
// it writes the whole check set: every hair style and length with and without
// each magic-bangs variant (hair/), each skin (skin/), each tool's result on the
// default princess (tools/) and the detail panel beside each skin (panel/).
//
// usage: lookbook [OUTDIR]   (default out/lookbook)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/StringFormat.h"
#include "engine/core/Clock.h"
#include "engine/fx/Armature.h"
#include "engine/fx/ArmatureAnimation.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/HeadlessGLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "game/model/HairSprite.h"
#include "game/model/ModelSprite.h"
#include "game/tools/ToolDetailsView.h"
#include "game/tools/ToolKinds.h"
#include "game/tools/ToolVariantCounts.h"

namespace fs = std::filesystem;
using stage::Point;

namespace {

// Size of the view and of every saved picture. The width also places the model: (768 - 436) / 2
// puts its left edge at 166.
constexpr int kW = 768, kH = 1152;
// Where the model stands on the page: centred, a little above the bottom.
const Point kModelAt{(kW - 436) / 2.0f, 70};

// Holds no ownership: the scene goes to the Director and the model to the scene, so a Page is good
// only until the next newPage() replaces that scene.
struct Page {
    stage::Scene* scene = nullptr;
    ModelSprite* model = nullptr;
};

void advance(double seconds) {
    const double frame = 1.0 / 60;
    for (double left = seconds; left > 1e-9; left -= frame) {
        const double dt = left < frame ? left : frame;
        stage::Clock::getInstance()->advance(dt);
        stage::Director::getInstance()->stepFrame(static_cast<float>(dt));
    }
}

Page newPage(int skin, stage::Color3B paper) {
    Page page;
    page.scene = stage::Scene::create();
    stage::Director::getInstance()->replaceScene(page.scene);
    // One frame lets the Director make the queued scene the running one before it is filled.
    advance(1.0 / 60);
    auto* bg = stage::LayerColor::create(stage::Color4B{paper.r, paper.g, paper.b, 255});
    page.scene->addChild(bg, -10);
    page.model = ModelSprite::createWithSkin(static_cast<ModelSkin>(skin));
    page.model->setAnchorPoint({0, 0});
    page.model->setPosition(kModelAt);
    page.scene->addChild(page.model);
    return page;
}

// A world point for a model-space point.
Point world(const Point& p) {
    // Plain addition is enough because newPage() anchors the model at its corner and leaves it
    // unscaled: {20, 700} becomes {186, 770}.
    return kModelAt + p;
}

// A stroke as the tools play it: the first touch, then moves of a few units.
void stroke(ModelSprite* model, Point from, Point to) {
    model->showOrHiddenPen(true, world(from));
    model->recordBrush(world(from) + Point(1, 1), world(from));
    Point prev = from;
    // Steps stay below 12 units: a stroke of 404 units gets 34. Adding 1 also keeps a stroke
    // without length from dividing by zero.
    const int steps = static_cast<int>(from.distance(to) / 12) + 1;
    for (int i = 1; i <= steps; ++i) {
        Point p = from + (to - from) * (static_cast<float>(i) / steps);
        model->recordBrush(world(prev), world(p));
        prev = p;
    }
    model->showOrHiddenPen(false, Point());
    advance(0.2);
}

bool save(const Page& page, const fs::path& dir, const std::string& name) {
    fs::create_directories((dir / name).parent_path());
    auto* rt = stage::RenderTexture::create(kW, kH);
    rt->beginWithClear(1, 1, 1, 1);
    rt->drawNode(page.scene);
    rt->end();
    const std::string path = (dir / (name + ".png")).string();
    const bool ok = rt->saveToFile(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.c_str());
    return ok;
}

void setLength(ModelSprite* model, int length) {
    // Cutting and growing move a piece step by step, and at most one of the two loops runs. length
    // must be a value they can reach, or the loop does not end.
    for (size_t i = 0; i < 6; ++i) {
        HairSprite* piece = model->getHair(i);
        while (piece->lengthIdx > length) model->hairCut(piece);
        while (piece->lengthIdx < length) model->hairGrow(piece);
    }
}

void setStyle(ModelSprite* model, int style) {
    for (size_t i = 0; i < 6; ++i) model->hairChange(model->getHair(i), style);
}

// Three papers, hence the % 3 where a look counts further than that.
const stage::Color3B kPaper[] = {{255, 240, 246}, {236, 244, 255}, {240, 252, 236}};

using Look = std::function<void(const fs::path&)>;
using Looks = std::vector<std::pair<std::string, Look>>;

const char* const kToolNames[] = {
    "",         "skin",   "scissors",  "growth",    "clamp1",  "clamp2",  "clamp3",
    "clamp4",   "clamp5", "comb1",     "comb2",     "comb3",   "comb4",   "pen",
    "spray",    "bangs",  "eyebrow",   "eyeshadow", "eyelash", "pupil",   "rouge",
    "lipgloss", "hat",    "headdress", "earring",   "dress",   "necklace"};

// Every list entry of a list tool, chosen on the default princess.
void listToolPages(const fs::path& dir, ToolsType type) {
    const int count = choiceCount(type);
    const ChoiceSpec* choice = choiceSpec(type);
    if (!choice) return;
    for (int idx = 0; idx < count; ++idx) {
        const int skin = type == ToolsTypeSkin ? idx : 0;
        Page p = newPage(skin, kPaper[idx % 3]);
        choice->apply(*p.model, idx, stage::Color3B{230, 40, 120});
        advance(type == ToolsTypeHeaddress ? 3.5 : 0.5);
        save(p, dir,
             stage::format("tools/%02d_%s_%02d", static_cast<int>(type), kToolNames[type], idx));
    }
}

// A hand tool dropped on each level's left piece (the bottom pieces together).
void handToolPages(const fs::path& dir, ToolsType type) {
    const char* const levels[] = {"bottom", "middle", "top"};
    for (int level = 0; level < 3; ++level) {
        Page p = newPage(level, kPaper[level]);
        HairSprite* piece = p.model->getHair(static_cast<size_t>(level * 2));
        applyHandTool(*p.model, type, piece);
        if (type == ToolsTypeGrowth) {
            // Growth shows on a cut piece: cut twice, then grow once.
            p.model->hairCut(piece);
            p.model->hairCut(piece);
            applyHandTool(*p.model, type, piece);
        }
        advance(0.3);
        save(p, dir,
             stage::format("tools/%02d_%s_on_%s", static_cast<int>(type), kToolNames[type],
                           levels[level]));
    }
}

// The detail panel of a list tool shown beside a princess of each skin: the
// panel's pictures must show her skin and hair.
void panelPages(const fs::path& dir, ToolsType type) {
    for (int skin = 0; skin < 3; ++skin) {
        Page p = newPage(skin, kPaper[skin]);
        ToolDetailsView* panel = ToolDetailsView::createWithToolsType(type, skin);
        if (!panel) continue;
        p.scene->addChild(panel, 5);
        panel->showTDV(0);
        advance(1.5);
        save(
            p, dir,
            stage::format("panel/%02d_%s_skin_%d", static_cast<int>(type), kToolNames[type], skin));
    }
}

void checkSet(Looks& out) {
    out.emplace_back("check-hair", [](const fs::path& dir) {
        for (int style = 1; style <= 10; ++style)
            for (int length = 1; length <= 4; ++length)
                for (int bangs = 0; bangs <= 6; ++bangs) {
                    Page p = newPage(style % 3, kPaper[style % 3]);
                    setStyle(p.model, style);
                    setLength(p.model, length);
                    if (bangs) p.model->hairChange(nullptr, bangs);
                    advance(bangs ? 2.0 : 0.1);  // past the sparkle
                    save(p, dir,
                         stage::format("hair/style_%02d_length_%d_bangs_%d", style, length, bangs));
                }
    });
    out.emplace_back("check-skin", [](const fs::path& dir) {
        for (int skin = 0; skin < 3; ++skin) {
            Page p = newPage(skin, kPaper[skin]);
            save(p, dir, stage::format("skin/skin_%d", skin));
        }
    });
    out.emplace_back("check-tools", [](const fs::path& dir) {
        for (int t = ToolsTypeScissors; t <= ToolsTypeComb4; ++t)
            handToolPages(dir, static_cast<ToolsType>(t));
        for (int t = ToolsTypeBangs; t <= ToolsTypeNecklace; ++t)
            listToolPages(dir, static_cast<ToolsType>(t));
        listToolPages(dir, ToolsTypeSkin);
    });
    out.emplace_back("check-panel", [](const fs::path& dir) {
        for (int t = ToolsTypeBangs; t <= ToolsTypeNecklace; ++t)
            panelPages(dir, static_cast<ToolsType>(t));
    });
}

Looks looks() {
    Looks out;
    for (int skin = 0; skin < 3; ++skin)
        out.emplace_back(stage::format("skin_%d", skin), [skin](const fs::path& dir) {
            Page p = newPage(skin, kPaper[skin]);
            save(p, dir, stage::format("skin_%d_natural_face_dress_0_hair_1", skin));
        });
    out.emplace_back("hair", [](const fs::path& dir) {
        for (int style = 1; style <= 10; ++style)
            for (int length : {4, 1}) {
                Page p = newPage(style % 3, kPaper[style % 3]);
                setStyle(p.model, style);
                setLength(p.model, length);
                save(p, dir, stage::format("hair_style_%02d_length_%d", style, length));
            }
    });
    out.emplace_back("bangs", [](const fs::path& dir) {
        for (int v = 1; v <= 6; ++v) {
            Page p = newPage(v % 3, kPaper[v % 3]);
            p.model->hairChange(nullptr, v);
            advance(0.1);
            save(p, dir, stage::format("magic_bangs_%d", v));
        }
    });
    out.emplace_back("dye", [](const fs::path& dir) {
        {
            Page p = newPage(0, kPaper[0]);
            p.model->refreshPen(false, {230, 40, 120}, false);
            stroke(p.model, {20, 700}, {420, 760});
            stroke(p.model, {60, 420}, {380, 480});
            save(p, dir, "dye_pen_pink_strokes_across_hair");
        }
        for (int mode : {1, 2}) {
            Page p = newPage(1, kPaper[1]);
            const uint8_t marker = static_cast<uint8_t>(mode);
            p.model->refreshPen(true, {marker, marker, marker}, false);
            stroke(p.model, {10, 880}, {430, 640});
            stroke(p.model, {10, 560}, {430, 420});
            save(p, dir, stage::format("dye_spray_rainbow_mode_%d", mode));
        }
        {
            Page p = newPage(2, kPaper[2]);
            p.model->refreshPen(false, {40, 180, 255}, false);
            stroke(p.model, {20, 800}, {420, 800});
            stroke(p.model, {20, 600}, {420, 600});
            p.model->refreshPen(false, {}, true);
            stroke(p.model, {217, 980}, {217, 420});
            save(p, dir, "dye_pen_blue_then_eraser_down_the_middle");
        }
    });
    out.emplace_back("makeup", [](const fs::path& dir) {
        Page p = newPage(1, kPaper[0]);
        p.model->refreshEyebrowIdx(3);
        p.model->refreshEyeshadowIdx(2);
        p.model->refreshEyelashIdx(4);
        p.model->refreshPupilIdx(5);
        p.model->refreshRougeIdx(1);
        p.model->refreshLipglossIdx(2);
        p.model->refreshHatIdx(3);
        p.model->refreshEarringIdx(2);
        p.model->refreshNecklaceIdx(4);
        p.model->refreshClothesIdx(6);
        advance(0.5);
        save(p, dir, "full_makeup_and_accessories");
    });
    out.emplace_back("headdresses", [](const fs::path& dir) {
        Page p = newPage(0, kPaper[2]);
        const Point at[] = {{120, 900}, {320, 900}, {217, 990}, {90, 700}, {350, 760}};
        for (int i = 0; i < 5; ++i) p.model->addHeaddressIdx(i * 2 + 1, at[i]);
        advance(3.5);
        save(p, dir, "five_headdresses");
    });
    out.emplace_back("eyes", [](const fs::path& dir) {
        Page p = newPage(0, kPaper[0]);
        advance(0.3);
        save(p, dir, "eyes_act_open");
        // "act" starts a blink at frame 120 and has its lids shut at frame 125.
        auto frameNow = [&p] {
            return p.model->getEyeArmature()->getAnimation()->getCurrentFrame();
        };
        for (int f = 0; f < 150 && frameNow() < 122.5f; ++f) advance(1.0 / 60);
        save(p, dir, "eyes_act_mid_blink");
        for (int f = 0; f < 150 && frameNow() < 124.5f; ++f) advance(1.0 / 60);
        save(p, dir, "eyes_act_lids_shut");
        p.model->refreshEyeshadowIdx(3);
        advance(0.5);
        save(p, dir, "eyes_stop_with_eye_shadow");
    });
    out.emplace_back("selection", [](const fs::path& dir) {
        Page p = newPage(0, kPaper[1]);
        p.model->updateSelHair({30, 400}, false);
        advance(0.5);
        save(p, dir, "selection_blink_bottom_pieces_at_darkest");
    });
    checkSet(out);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are saved through the file layer, which puts relative paths in the
    // writable folder; the caller means the folder it runs in.
    const fs::path dir = fs::absolute(argc > 1 ? fs::path(argv[1]) : fs::path("out/lookbook"));
    fs::create_directories(dir);
    stage::Clock::getInstance()->setMode(stage::Clock::Mode::Virtual);
    std::unique_ptr<stage::HeadlessGLView> view(stage::HeadlessGLView::create(kW, kH));
    if (!view) {
        std::fprintf(stderr, "lookbook: no surfaceless EGL context\n");
        return 1;
    }
    const char* env = std::getenv("SALON_RESOURCES");
    const std::string res = std::string(env ? env : SALON_SOURCE_DIR "/resources") + "/";
    stage::FileUtils::getInstance()->setSearchPaths(
        {res + "image", res + "cols", res + "datalist", res + "particles"});
    stage::Director::getInstance()->runWithScene(stage::Scene::create());
    advance(1.0 / 60);
    for (auto& [name, look] : looks()) {
        look(dir);
        stage::AutoreleasePool::current().clear();
    }
    std::printf("lookbook: pictures in %s\n", fs::absolute(dir).c_str());
    stage::Director::destroyInstance();
    return 0;
}
