#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gl_support.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WorkerPool.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "support/TempDir.h"

using namespace stage;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Pictures as the game has them: the first few dozen files of resources/image,
// of many sizes, nearly all with soft alpha edges.
std::vector<std::string> gamePictures(size_t count) {
    std::vector<std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(SALON_SOURCE_DIR "/resources/image"))
        if (e.path().extension() == ".png") all.push_back(e.path().string());
    std::sort(all.begin(), all.end());
    all.resize(std::min(all.size(), count));
    return all;
}

// A noisy picture, so its compressed rows are long enough to cut short.
std::string writeNoise(const TempDir& dir, const std::string& name, int w, int h, bool alpha) {
    Image img;
    img.initWithSize(w, h);
    unsigned seed = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto b = static_cast<unsigned char>(seed >> 16);
            img.setPixel(x, y,
                         {b, static_cast<unsigned char>(b * 3), 90, alpha ? b : uint8_t(255)});
        }
    std::string path = dir.path() + name;
    EXPECT_TRUE(img.saveToFile(path));
    return path;
}

// What a sprite of the texture draws, at its own size, pixel-exact.
std::vector<unsigned char> drawn(Texture2D* tex) {
    tex->setAliasTexParameters();
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint({0, 0});
    RenderTexture* rt = RenderTexture::create(tex->getPixelsWide(), tex->getPixelsHigh());
    gltest::drawInto(rt, s);
    Image* img = rt->newImage();
    std::vector<unsigned char> px(img->getData(), img->getData() + img->getDataLen());
    img->release();
    return px;
}

// The texture the one-by-one path made before files decoded in the background.
RefPtr<Texture2D> loadedAtOnce(const std::string& path) {
    Image img;
    EXPECT_TRUE(img.initWithImageFile(path));
    RefPtr<Texture2D> tex(new Texture2D());
    tex->release();
    EXPECT_TRUE(tex->initWithImage(&img));
    return tex;
}

}  // namespace

class TextureLoadTest : public GLTest {
protected:
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        GLTest::TearDown();
    }
    TextureCache* cache() { return TextureCache::getInstance(); }
};

// A batch asked for at once, as a layer's init asks, then drawn: the same
// pixels, alpha flags and hit-test masks as decoding each on the spot.
TEST_F(TextureLoadTest, BatchLoadedInTheBackgroundDrawsAsLoadedOneByOne) {
    TempDir dir;
    std::vector<std::string> files = gamePictures(40);
    ASSERT_GE(files.size(), 20u);
    files.push_back(writeNoise(dir, "opaque.png", 33, 17, false));
    files.push_back(writeNoise(dir, "soft.png", 17, 33, true));
    files.push_back(SALON_SOURCE_DIR "/resources/image/cpv_bg.jpg");
    std::vector<Texture2D*> batch;
    for (const std::string& f : files) {
        batch.push_back(cache()->addImage(f));
        ASSERT_NE(batch.back(), nullptr) << f;
        EXPECT_FALSE(batch.back()->isLoaded()) << f;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        RefPtr<Texture2D> ref = loadedAtOnce(files[i]);
        Texture2D* tex = batch[i];
        EXPECT_EQ(tex->getContentSize(), ref->getContentSize()) << files[i];
        EXPECT_EQ(drawn(tex), drawn(ref.get())) << files[i];
        EXPECT_TRUE(tex->isLoaded());
        EXPECT_EQ(tex->hasAlpha(), ref->hasAlpha()) << files[i];
        EXPECT_EQ(tex->getAlphaMaskBytes(), ref->getAlphaMaskBytes()) << files[i];
    }
    EXPECT_FALSE(batch[files.size() - 3]->hasAlpha());
    EXPECT_FALSE(batch.back()->hasAlpha());
}

// Hit tests ask for the mask the moment a sprite exists.
TEST_F(TextureLoadTest, MaskAnswersRightAfterTheFileIsAskedFor) {
    TempDir dir;
    Image img;
    img.initWithSize(4, 3, {10, 20, 30, 0});
    img.setPixel(1, 0, {200, 0, 0, 255});
    img.setPixel(3, 2, {0, 200, 0, 77});
    ASSERT_TRUE(img.saveToFile(dir.path() + "dots.png"));
    Texture2D* tex = cache()->addImage(dir.path() + "dots.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->hasAlphaMask());
    EXPECT_EQ(tex->maskAlpha(1, 0), 255);
    EXPECT_EQ(tex->maskAlpha(3, 2), 77);
    EXPECT_EQ(tex->maskAlpha(0, 0), 0);
    EXPECT_EQ(tex->maskAlpha(9, 9), 77);  // clamped to the corner, as sampling does
    EXPECT_TRUE(tex->hasAlpha());
    Texture2D* opaque = cache()->addImage(writeNoise(dir, "o.png", 5, 5, false));
    ASSERT_NE(opaque, nullptr);
    EXPECT_TRUE(opaque->hasAlphaMask());
    EXPECT_EQ(opaque->maskAlpha(2, 2), 255);
    EXPECT_TRUE(opaque->getAlphaMaskBytes().empty());
}

// The game's own pictures, as the cache loads them: every texel's alpha in the
// mask is the file's own, and the masks hold a fraction of the byte a texel
// they once did (the frame's glass is soft all over, so a third, not less).
TEST_F(TextureLoadTest, MasksOfGamePicturesAnswerAsTheFilesAndStaySmall) {
    const char* names[] = {"hair_bot1h_4.png", "hair_bot1_4.png",    "mosp_skin_0.png",
                           "ss_bg.png",        "tsv_toolIcon_5.png", "tsv_toolIcon_5s.png",
                           "ttv_frame.png"};
    size_t texels = 0, kept = 0;
    for (const char* name : names) {
        const std::string path = std::string(SALON_SOURCE_DIR "/resources/image/") + name;
        Image img;
        ASSERT_TRUE(img.initWithImageFile(path)) << name;
        Texture2D* tex = cache()->addImage(path);
        ASSERT_NE(tex, nullptr) << name;
        ASSERT_TRUE(tex->hasAlphaMask()) << name;
        int wrong = 0;
        for (int y = 0; y < img.getHeight(); ++y)
            for (int x = 0; x < img.getWidth(); ++x)
                wrong += tex->maskAlpha(x, y) != img.getPixel(x, y).a;
        EXPECT_EQ(wrong, 0) << name;
        texels += static_cast<size_t>(img.getWidth()) * img.getHeight();
        kept += tex->alphaMaskBytes();
    }
    EXPECT_EQ(cache()->alphaMaskBytes(), kept);
    EXPECT_LT(kept, texels / 3);
}

// A header cut short is refused at once, as before. Rows cut short are only
// found when the picture is first needed: one line then, and a clear texture
// of the promised size that hit tests see through.
TEST_F(TextureLoadTest, TruncatedFileRefusedAtOnceOrLeftClearWhenFirstNeeded) {
    TempDir dir;
    for (const char* name : {"noise.png", "noise.jpg"}) {
        const std::string whole = writeNoise(dir, name, 64, 48, true);
        std::vector<char> bytes(std::filesystem::file_size(whole));
        std::ifstream(whole, std::ios::binary).read(bytes.data(), bytes.size());
        auto cut = [&](const std::string& prefix, size_t keep) {
            std::ofstream(dir.path() + prefix + name, std::ios::binary).write(bytes.data(), keep);
            return dir.path() + prefix + name;
        };
        {
            LogCapture log;
            const std::string header = cut("header-", 20);
            EXPECT_EQ(cache()->addImage(header), nullptr);
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].rfind("Image: cannot decode \"" + header + "\": ", 0), 0u)
                << log.lines[0];
        }
        LogCapture log;
        const std::string rows = cut("rows-", bytes.size() / 2);
        Texture2D* tex = cache()->addImage(rows);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->getContentSize(), Size(64, 48));
        EXPECT_TRUE(log.lines.empty());
        std::vector<unsigned char> px = drawn(tex);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].rfind("Image: cannot decode \"" + rows + "\": ", 0), 0u)
            << log.lines[0];
        EXPECT_EQ(px, std::vector<unsigned char>(64 * 48 * 4, 0));
        EXPECT_TRUE(tex->hasAlpha());
        EXPECT_TRUE(tex->hasAlphaMask());
        EXPECT_EQ(tex->maskAlpha(10, 10), 0);
        tex->getName();
        EXPECT_EQ(log.lines.size(), 1u);  // said once
    }
}

// Textures dropped while their rows decode, and a pool ended under pending
// ones: nothing crashes or leaks, and what is kept still draws its picture.
TEST_F(TextureLoadTest, DroppedWhileDecodingOrOutlivingThePool) {
    std::vector<std::string> files = gamePictures(30);
    for (const std::string& f : files) ASSERT_NE(cache()->addImage(f), nullptr);
    cache()->removeAllTextures();

    std::vector<RefPtr<Texture2D>> kept;
    for (const std::string& f : files) kept.emplace_back(cache()->addImage(f));
    Texture2D* replaced = kept[1].get();
    const unsigned char red[4] = {255, 0, 0, 255};
    ASSERT_TRUE(replaced->initWithData(red, 1, 1));  // the pending decode is dropped
    WorkerPool::destroyInstance();
    cache()->removeAllTextures();
    for (size_t i : {size_t{0}, size_t{2}, files.size() - 1})
        EXPECT_EQ(drawn(kept[i].get()), drawn(loadedAtOnce(files[i]).get())) << files[i];
    EXPECT_EQ(drawn(replaced), std::vector<unsigned char>(red, red + 4));
}
