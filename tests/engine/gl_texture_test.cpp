/*
 * Writes small pictures into a temporary folder, loads them back through the texture cache or a
 * sprite, and compares pixels read from a render texture on a headless GL context. The cache is
 * one shared instance, so the fixture empties it after each test, before the autorelease pool is
 * drained. Whether a purge drops a texture depends on who still holds it, so those tests hang on
 * the order of retain, pool clearing and purge. The render texture tests draw first, then save,
 * read back or redraw the result, and check colours and row order.
 */
#include <string>

#include "engine/gl_support.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "support/TempDir.h"

using namespace stage;
using gltest::drawInto;
using gltest::makeTexture;
using gltest::pixelAt;
using testsupport::TempDir;

namespace {

// The full path returned is also the key the cache knows the picture by. Calling again with the
// same name replaces the file, which the reload check below depends on.
std::string writePng(const TempDir& dir, const std::string& name, Color4B c) {
    Image img;
    img.initWithSize(3, 2, c);
    std::string path = dir.path() + name;
    EXPECT_TRUE(img.saveToFile(path));
    return path;
}

}  // namespace

class TextureCacheTest : public GLTest {
protected:
    // The cache outlives a test, so anything left in it would be counted by the size checks of the
    // next one.
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        GLTest::TearDown();
    }
    TextureCache* cache() { return TextureCache::getInstance(); }
};

TEST_F(TextureCacheTest, SameTextureWhileCachedAndRemovedByKey) {
    TempDir dir;
    std::string path = writePng(dir, "a.png", {10, 20, 30, 255});
    Texture2D* t = cache()->addImage(path);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(3, 2));
    EXPECT_EQ(cache()->addImage(path), t);
    EXPECT_EQ(cache()->textureForKey(path), t);
    cache()->removeTextureForKey(path);
    EXPECT_EQ(cache()->textureForKey(path), nullptr);
    // Reloading after a rewrite picks up the new picture.
    writePng(dir, "a.png", {200, 0, 0, 255});
    // The key was removed above, so this has to read the file again; a key still cached gives back
    // the same texture, which would show the old colour.
    Sprite* s = Sprite::createWithTexture(cache()->addImage(path));
    s->setAnchorPoint({0, 0});
    RenderTexture* rt = RenderTexture::create(1, 1);
    drawInto(rt, s);
    EXPECT_EQ(pixelAt(rt, 0, 0), (Color4B{200, 0, 0, 255}));
}

TEST_F(TextureCacheTest, RemoveUnusedDropsOnlyWhatNoOneElseHolds) {
    TempDir dir;
    std::string used = writePng(dir, "used.png", {1, 2, 3, 255});
    std::string unused = writePng(dir, "unused.png", {4, 5, 6, 255});
    Sprite* s = Sprite::create(used);
    ASSERT_NE(s, nullptr);
    // Keeps the sprite, and through it the texture, alive when the pool is cleared below.
    s->retain();
    ASSERT_NE(cache()->addImage(unused), nullptr);
    // Purging looks at who holds a texture, so references still waiting in the pool must go first
    // or an unused picture could pass for a used one.
    AutoreleasePool::current().clear();
    cache()->removeUnusedTextures();
    EXPECT_NE(cache()->textureForKey(used), nullptr);
    EXPECT_EQ(cache()->textureForKey(unused), nullptr);
    // This ends the sprite and the last outside hold on its texture, so the second purge leaves
    // the cache empty.
    s->release();
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->size(), 0u);
}

namespace {

// A screen that purges the cache as it goes, as the game's screens do.
class PurgingScreen : public Node {
public:
    // A derived destructor's body runs before the Node part is destroyed, so this purge comes
    // while the children are still attached.
    ~PurgingScreen() override { TextureCache::getInstance()->removeUnusedTextures(); }
};

}  // namespace

TEST_F(TextureCacheTest, AScreenPurgingAsItGoesFreesItsOwnPicturesByTheFrameEnd) {
    TempDir dir;
    std::string mine = writePng(dir, "mine.png", {1, 2, 3, 255});
    std::string kept = writePng(dir, "kept.png", {4, 5, 6, 255});
    Sprite* other = Sprite::create(kept);
    ASSERT_NE(other, nullptr);
    other->retain();
    auto* screen = new PurgingScreen();
    screen->addChild(Sprite::create(mine));
    // Leaves the screen as the only holder of its child, while the other sprite lives on through
    // its own retain.
    AutoreleasePool::current().clear();
    ASSERT_EQ(cache()->size(), 2u);
    // Its children still hold its picture while its destructor asks.
    screen->release();
    EXPECT_NE(cache()->textureForKey(mine), nullptr);
    // The purge asked for by the destructor is run again in this step, when the children are gone;
    // the other sprite still protects its picture.
    Director::getInstance()->stepFrame(0);
    EXPECT_EQ(cache()->textureForKey(mine), nullptr);
    EXPECT_NE(cache()->textureForKey(kept), nullptr);
    // Once done, the pass is not repeated: what is cached later stays.
    ASSERT_NE(cache()->addImage(mine), nullptr);
    // No sprite holds the picture just reloaded, so a repeated purge would drop it and leave a
    // size of 1, not 2.
    Director::getInstance()->stepFrame(0);
    EXPECT_EQ(cache()->size(), 2u);
    other->release();
    Director::destroyInstance();
}

TEST_F(TextureCacheTest, MissingOrBrokenPictureGivesNullWithOneLogLine) {
    TempDir dir;
    std::string junk = dir.path() + "junk.png";
    FileUtils::getInstance()->writeStringToFile("not a picture", junk);
    for (const std::string& bad : {dir.path() + "none.png", junk}) {
        testsupport::LogCapture log;
        EXPECT_EQ(Sprite::create(bad), nullptr);
        ASSERT_EQ(log.lines.size(), 1u) << bad;
        // With the folder cut off, only none.png or junk.png is looked for: the line must name the
        // file, in whatever form it gives the path.
        EXPECT_NE(log.lines[0].find(bad.substr(dir.path().size())), std::string::npos)
            << log.lines[0];
    }
    EXPECT_EQ(cache()->size(), 0u);
}

using RenderTextureTest = TextureCacheTest;

TEST_F(RenderTextureTest, SavedPngAndJpegLoadBackAsTheSamePicture) {
    TempDir dir;
    RenderTexture* rt = RenderTexture::create(4, 2);
    Sprite* s =
        Sprite::createWithTexture(makeTexture(2, 1, {{250, 10, 10, 255}, {20, 200, 100, 128}}));
    s->setAnchorPoint({0, 0});
    // Doubling the 2 x 1 texture fills the 4 x 2 target: columns 0 and 1 take the first colour,
    // columns 2 and 3 the second.
    s->setScale(2);
    drawInto(rt, s);
    FileUtils::getInstance()->setWritablePath(dir.path());
    ASSERT_TRUE(rt->saveToFile("shot.png"));  // relative: into the writable folder
    // The upper-case extension must still choose JPEG; the missing alpha checked below shows that
    // it did.
    ASSERT_TRUE(rt->saveToFile(dir.path() + "shot.JPG"));

    Image png;
    ASSERT_TRUE(png.initWithImageFile(dir.path() + "shot.png"));
    EXPECT_EQ(png.getWidth(), 4);
    // Upright: the sprite's picture fills the top half of the file.
    EXPECT_TRUE(near(png.getPixel(0, 0), {250, 10, 10, 255}));
    // Going through premultiplied colour costs some precision at alpha 128: a green of 200 is held
    // as about 100 and comes back as about 199, hence the wider tolerance.
    EXPECT_TRUE(near(png.getPixel(3, 1), {20, 200, 100, 128}, 2));  // straight alpha on disk
    Image jpg;
    ASSERT_TRUE(jpg.initWithImageFile(dir.path() + "shot.JPG"));
    EXPECT_FALSE(jpg.hasAlpha());
    // JPEG is lossy, so the colour only has to come close.
    EXPECT_TRUE(near(jpg.getPixel(0, 0), {250, 10, 10, 255}, 12));

    // Loaded again, the file draws the same premultiplied pixels the texture held.
    Sprite* back = Sprite::create(dir.path() + "shot.png");
    ASSERT_NE(back, nullptr);
    back->setAnchorPoint({0, 0});
    RenderTexture* again = RenderTexture::create(4, 2);
    drawInto(again, back);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_TRUE(near(pixelAt(again, x, y), pixelAt(rt, x, y)));
    // An extension with no matching format is refused by the return value.
    EXPECT_FALSE(rt->saveToFile(dir.path() + "shot.gif"));
    FileUtils::getInstance()->setWritablePath("");
}

TEST_F(RenderTextureTest, SpriteShowsTheTextureUprightAndCanBeMovedElsewhere) {
    RenderTexture* rt = RenderTexture::create(1, 2);
    Sprite* s = Sprite::createWithTexture(makeTexture(1, 2, {{255, 0, 0, 255}, {0, 0, 255, 255}}));
    s->setAnchorPoint({0, 0});
    drawInto(rt, s);
    Node* holder = Node::create();
    holder->addChild(rt->getSprite());
    rt->getSprite()->setAnchorPoint({0, 0});
    RenderTexture* view = RenderTexture::create(1, 2);
    drawInto(view, holder);
    // pixelAt counts y from the bottom: with a height of 2, y = 1 reads image row 0, so the red
    // first row has to come out on top.
    EXPECT_EQ(pixelAt(view, 0, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(view, 0, 0), (Color4B{0, 0, 255, 255}));
}

// The image read back belongs to the caller alone, so a hit test per touch
// leaves nothing waiting in the pool; row 0 is the top unless GL order is asked for.
TEST_F(RenderTextureTest, ReadBackImageIsOwnedByTheCallerInEitherRowOrder) {
    RenderTexture* rt = RenderTexture::create(1, 2);
    Sprite* s = Sprite::createWithTexture(makeTexture(1, 2, {{255, 0, 0, 255}, {0, 0, 255, 255}}));
    s->setAnchorPoint({0, 0});
    drawInto(rt, s);
    // Counted after drawing, because the sprite and texture made above are already waiting in the
    // pool.
    const size_t pooled = AutoreleasePool::current().size();
    for (bool upright : {true, false}) {
        Image* img = rt->newImage(upright);
        ASSERT_NE(img, nullptr);
        // A single reference means the one release below frees the image, with nothing left for
        // the pool to do.
        EXPECT_EQ(img->getReferenceCount(), 1u);
        EXPECT_FALSE(AutoreleasePool::current().contains(img));
        EXPECT_EQ(img->getPixel(0, 0),
                  upright ? (Color4B{255, 0, 0, 255}) : (Color4B{0, 0, 255, 255}));
        img->release();
    }
    EXPECT_EQ(AutoreleasePool::current().size(), pooled);
}
