/*
 * Checks the particle system in two stages. The simulation tests vary a few fields of one steady
 * configuration, step update() with fixed time steps and compare counts, positions, sizes and
 * colours with hand-worked values. The drawing tests write plist text into a temporary directory,
 * load it through ParticleSystem::create, render into a small texture and read back the centre
 * pixel. The gzip and base64 helpers are the encoding side of the engine's inflateData and
 * decodeBase64, so embedded texture data can be made on the spot.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleTexture.h"
#include "fx_support.h"

namespace stage {
namespace {

// 8 particles living 2 s: one emitted every 0.25 s.
ParticleConfig steadyConfig() {
    ParticleConfig c;
    c.maxParticles = 8;
    c.life = 2;
    c.duration = ParticleConfig::kDurationInfinity;
    c.speed = 10;
    c.startSize = 4;
    return c;
}

class ParticleTest : public testing::FxFixture {
protected:
    // Adds the system to the scene, which then shares ownership; a test that expects the system to
    // leave the scene has to hold its own reference.
    ParticleSystem* make(const ParticleConfig& c) {
        ParticleSystem* p = ParticleSystem::createWithConfig(c);
        scene()->addChild(p);
        return p;
    }
    // Makes fixed steps: 1 s at 0.25 s is four updates. The 1e-4 margin prevents an extra step
    // when the float sum lands just short of the target. A time that isn't a multiple of dt is
    // rounded up to a whole step.
    static void run(ParticleSystem* p, float seconds, float dt = 0.25f) {
        for (float t = 0; t < seconds - 1e-4f; t += dt) p->update(dt);
    }
};

TEST_F(ParticleTest, EmitsAtMaxOverLifeAndCapsAtMax) {
    ParticleSystem* p = make(steadyConfig());
    // No rate is configured, so it is derived: 8 particles / 2 s of life = 4 per second.
    EXPECT_FLOAT_EQ(p->getEmissionRate(), 4);
    run(p, 1.0f);
    EXPECT_EQ(p->particleCount(), 4);
    EXPECT_EQ(p->emittedCount(), 4);
    run(p, 3.0f);
    // The first dies in the step that emits the eighth: seven live at a time.
    EXPECT_EQ(p->particleCount(), 7);
    // 4 s at 4 per second. Dead particles free their slots, so the total can pass the maximum of
    // 8.
    EXPECT_EQ(p->emittedCount(), 16);

    ParticleConfig fast = steadyConfig();
    fast.emissionRate = 100;
    ParticleSystem* f = make(fast);
    run(f, 1.0f);
    // 100 are due within the second, but the cap holds at 8. Being full pauses emission without
    // ending it, so the system stays active.
    EXPECT_EQ(f->particleCount(), 8);
    EXPECT_TRUE(f->isFull());
    EXPECT_TRUE(f->isActive());
}

TEST_F(ParticleTest, FiniteDurationStopsAndAutoRemoves) {
    ParticleConfig c = steadyConfig();
    c.duration = 1.0f;
    ParticleSystem* p = make(c);
    // Auto-removal detaches the system from the scene, so this reference keeps it readable for the
    // checks that follow.
    RefPtr<ParticleSystem> keep(p);
    p->setAutoRemoveOnFinish(true);
    run(p, 1.0f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->emittedCount(), 4);
    EXPECT_EQ(p->getParent(), scene());  // its particles still live
    // The last particle is emitted at 1 s and lives 2 s, so all are gone by 3 s; this runs to 3.5
    // s. Removal waits for the last particle, not for the end of emission.
    run(p, 2.5f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr);
}

// A hundred 0.01 s frames sum to just under one second in float: the
// hundredth still ends a one-second system.
TEST_F(ParticleTest, FiniteDurationEndsOnTheFrameThatReachesIt) {
    ParticleConfig c = steadyConfig();
    c.duration = 1.0f;
    ParticleSystem* p = make(c);
    for (int i = 0; i < 99; ++i) p->update(0.01f);
    EXPECT_TRUE(p->isActive());
    p->update(0.01f);
    EXPECT_FALSE(p->isActive());
    // A 0.01 s frame is worth 0.04 of a particle, so the emitter must carry the remainder from
    // frame to frame. The fourth is due on the very frame that ends the system.
    EXPECT_EQ(p->emittedCount(), 4);
}

TEST_F(ParticleTest, WithoutAutoRemoveAFinishedSystemStays) {
    ParticleConfig c = steadyConfig();
    c.duration = 0.5f;
    ParticleSystem* p = make(c);
    // Well past the 0.5 s of emission plus 2 s of life.
    run(p, 4.0f);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_EQ(p->getParent(), scene());
    p->resetSystem();
    run(p, 0.5f);
    // The first run already emitted two. Reading 2 again and not 4 shows that the reset restarts
    // the count as well as the emission.
    EXPECT_EQ(p->emittedCount(), 2);
}

TEST_F(ParticleTest, ColoursSetInCodeReachNewParticles) {
    ParticleConfig c = steadyConfig();
    c.startColorVar = {0.5f, 0.5f, 0.5f, 0.5f};  // cleared below
    ParticleSystem* p = make(c);
    p->setStartColor({1, 0, 0, 1});
    p->setEndColor({1, 0, 0, 0.5f});
    // Clears the spread from the configuration, so the start colour is exactly the red set above.
    // Colours are taken when a particle is emitted, so the setters must come before the first
    // update.
    p->setStartColorVar({});
    p->update(0.25f);
    ASSERT_EQ(p->particleCount(), 1);
    // Emitted and stepped by 0.25 of its 2 s: alpha 1 - 0.5 * 0.125.
    const Particle& q = p->getParticles()[0];
    EXPECT_FLOAT_EQ(q.color.r, 1);
    EXPECT_FLOAT_EQ(q.color.g, 0);
    EXPECT_NEAR(q.color.a, 0.9375f, 1e-5);
    run(p, 1.5f);
    // The first particle is now 0.25 + 1.5 = 1.75 s old, or 0.875 of its life: 1 - 0.5 * 0.875 =
    // 0.5625.
    EXPECT_NEAR(p->getParticles()[0].color.a, 0.5625f, 1e-4);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    ParticleConfig c = steadyConfig();
    c.angleVar = 180;
    c.speedVar = 5;
    c.posVar = {20, 20};
    auto positions = [&](uint32_t seed) {
        ParticleSystem* p = make(c);
        // Set before the first update, since the first emission already draws random numbers.
        p->setSeed(seed);
        run(p, 1.0f);
        std::vector<Point> out;
        for (const auto& q : p->getParticles()) out.push_back(q.pos);
        return out;
    };
    // Exact comparison is fine: the same seed must give the same draws in the same order, so there
    // is no rounding difference to allow for.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
    // Without an explicit seed, systems draw theirs from a sequence that can be restarted.
    ParticleSystem::setRandomSeed(3);
    ParticleSystem* p = make(c);
    // Restarted before p has run. The two can match only if a system takes its seed on creation;
    // if it waited for the first update, p and q would get successive values.
    ParticleSystem::setRandomSeed(3);
    ParticleSystem* q = make(c);
    run(p, 1.0f);
    run(q, 1.0f);
    EXPECT_EQ(p->getParticles()[2].pos, q->getParticles()[2].pos);
}

TEST_F(ParticleTest, SizeAndSpinGoFromStartToEndOverTheLife) {
    ParticleConfig c = steadyConfig();  // 2 s of life
    c.startSize = 10;
    c.endSize = 30;
    c.startSpin = 0;
    c.endSpin = 90;
    ParticleSystem* p = make(c);
    p->update(0.25f);
    run(p, 0.75f);  // the first particle is 1 s old: half way
    const Particle& q = p->getParticles()[0];
    // Half way from 10 to 30 is 20, and half way from 0 to 90 degrees is 45.
    EXPECT_NEAR(q.size, 20, 1e-3);
    EXPECT_NEAR(q.rotation, 45, 1e-3);

    c.endSize = ParticleConfig::kSizeEqualToStart;  // the file leaves it out
    ParticleSystem* same = make(c);
    run(same, 1.0f);
    // The marker has to be replaced by the start size. Used as a real end size, it would pull the
    // size away from 10.
    EXPECT_FLOAT_EQ(same->getParticles()[0].size, 10);
}

TEST_F(ParticleTest, GravityAndRadiusModesMoveParticles) {
    ParticleConfig g = steadyConfig();
    g.angle = 90;
    g.speed = 100;
    g.gravity = {0, -100};
    ParticleSystem* pg = make(g);
    pg->update(0.25f);
    // One step: velocity 100 - 25, moved 75 * 0.25 straight up.
    EXPECT_NEAR(pg->getParticles()[0].pos.x, 0, 1e-3);
    // Velocity is updated before position. Moving first would use the full speed of 100 and give
    // 25.
    EXPECT_NEAR(pg->getParticles()[0].pos.y, 18.75f, 1e-3);

    ParticleConfig r = steadyConfig();
    r.mode = EmitterMode::Radius;
    r.startRadius = 50;
    r.endRadius = 10;
    // Turning changes the direction but not the distance from the emitter, so the check below
    // looks at length only.
    r.rotatePerSecond = 90;
    ParticleSystem* pr = make(r);
    pr->update(0.25f);
    // Radius shrinks 40 over 2 s: 45 after 0.25 s.
    EXPECT_NEAR(pr->getParticles()[0].pos.length(), 45, 1e-3);
}

TEST_F(ParticleTest, PositionTypeDecidesWhetherParticlesFollow) {
    struct Case {
        ParticlePositionType type;
        Point expected;  // draw position after the emitter moved by (100, 0)
    };
    const Case cases[] = {
        {ParticlePositionType::Free, {-100, 0}},      // stays where it was emitted
        {ParticlePositionType::Relative, {-100, 0}},  // the parent did not move
        {ParticlePositionType::Grouped, {0, 0}},      // moves with the emitter
    };
    for (const auto& c : cases) {
        ParticleConfig cfg = steadyConfig();
        // Without speed, a particle stays where it was emitted, so an offset can only come from
        // moving the emitter or its parent.
        cfg.speed = 0;
        cfg.positionType = c.type;
        ParticleSystem* p = make(cfg);
        p->update(0.25f);
        // Draw positions are in the emitter's own space, so a particle left behind at the old
        // place reads (-100, 0).
        p->setPosition(100, 0);
        EXPECT_TRUE(p->drawPosition(p->getParticles()[0]).fuzzyEquals(c.expected, 1e-3))
            << static_cast<int>(c.type);
    }
    // Relative differs from free when the parent moves.
    RefPtr<Node> holder(Node::create());
    scene()->addChild(holder.get());
    ParticleConfig cfg = steadyConfig();
    cfg.speed = 0;
    cfg.positionType = ParticlePositionType::Relative;
    ParticleSystem* p = ParticleSystem::createWithConfig(cfg);
    holder->addChild(p);
    p->update(0.25f);
    // Relative particles travel with the parent and still read (0, 0); free ones would be left
    // behind at (-50, -50).
    holder->setPosition(50, 50);
    EXPECT_TRUE(p->drawPosition(p->getParticles()[0]).fuzzyEquals({0, 0}, 1e-3));
}

std::vector<unsigned char> gzip(const std::string& data) {
    z_stream zs{};
    // Adding 16 to the window size of 15 makes zlib write a gzip header and trailer in place of
    // its own.
    deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // compressBound covers the smaller zlib wrapper; the spare 32 bytes leave room for the gzip
    // one, so a single deflate call can finish the stream.
    std::vector<unsigned char> out(compressBound(data.size()) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::string base64(const std::vector<unsigned char>& in) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < in.size(); i += 3) {
        // Packs three bytes into 24 bits, with missing ones as zero, and cuts them into four 6-bit
        // digits. A lone trailing byte gives two digits and "==", two bytes give three and "=".
        // The single byte "M" (77) becomes "TQ==".
        uint32_t v = in[i] << 16 | (i + 1 < in.size() ? in[i + 1] << 8 : 0) |
                     (i + 2 < in.size() ? in[i + 2] : 0);
        out += abc[v >> 18 & 63];
        out += abc[v >> 12 & 63];
        out += i + 1 < in.size() ? abc[v >> 6 & 63] : '=';
        out += i + 2 < in.size() ? abc[v & 63] : '=';
    }
    return out;
}

TEST(ParticleTextureData, EmbeddedDataRoundTrips) {
    std::string payload = "\x89PNG not really, but any bytes";
    std::string text = base64(gzip(payload));
    text.insert(10, "\n  ");  // designer files wrap their data
    std::vector<unsigned char> packed, unpacked;
    ASSERT_TRUE(decodeBase64(text, packed));
    ASSERT_TRUE(inflateData(packed, unpacked));
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), payload);

    // A character outside the alphabet fails the whole decode, unlike the line breaks and spaces
    // accepted above.
    EXPECT_FALSE(decodeBase64("abc$", packed));
    packed.resize(packed.size() / 2);  // truncated stream
    EXPECT_FALSE(inflateData(packed, unpacked));
    // Empty input is an error, not an empty result.
    EXPECT_FALSE(inflateData({}, unpacked));
}

}  // namespace
}  // namespace stage

// --- drawing -----------------------------------------------------------------

#include <fstream>

#include "engine/gl_support.h"
#include "engine/io/Image.h"

namespace stage {
namespace {

// Describes one white, motionless 8-point particle at (8, 8). The extra keys are appended inside
// the dict, so they can add to the defaults but don't remove a key already there.
std::string plistWith(const std::string& extraKeys) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>1</integer>
<key>particleLifespan</key><real>1</real>
<key>emissionRate</key><real>100</real>
<key>duration</key><real>-1</real>
<key>emitterType</key><integer>0</integer>
<key>speed</key><real>0</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>8</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>
<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>
<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>771</integer>
<key>sourcePositionx</key><real>8</real><key>sourcePositiony</key><real>8</real>
)" + extraKeys +
           "</dict></plist>\n";
}

// Opaque green can't be confused with the particle's white, and the width of 2 lets a test
// recognise the texture.
std::vector<unsigned char> greenPng() {
    Image img;
    img.initWithSize(2, 2, Color4B{0, 255, 0, 255});
    std::vector<unsigned char> png;
    img.encode(Image::Format::Png, png);
    return png;
}

class ParticleDrawTest : public GLTest {
protected:
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = dir_.path() + name;
        // Binary mode keeps PNG bytes unchanged. The temporary stream closes at the end of this
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    Color4B drawnCentre(ParticleSystem* p) {
        // At 100 per second, 0.1 s is enough to emit the single particle. Its quad is centred on
        // (8, 8), the pixel read back from the 16 x 16 target.
        p->update(0.1f);
        RenderTexture* rt = RenderTexture::create(16, 16);
        gltest::drawInto(rt, p);
        return gltest::pixelAt(rt, 8, 8);
    }
    testsupport::TempDir dir_;
    testsupport::LogCapture capture_;
    // Refers into capture_ and must stay declared after it, as members are initialised in
    // declaration order.
    std::vector<std::string>& logs_ = capture_.lines;
};

TEST_F(ParticleDrawTest, EmbeddedGzipBase64TextureIsDrawn) {
    auto png = greenPng();
    std::string data = base64(gzip(std::string(png.begin(), png.end())));
    // This test doesn't write a dot.png, so the texture has to come from the embedded data
    // although a file name is given too.
    std::string path =
        write("embedded.plist", plistWith("<key>textureFileName</key><string>dot.png</string>"
                                          "<key>textureImageData</key><string>" +
                                          data + "</string>"));
    ParticleSystem* p = ParticleSystem::create(path);
    ASSERT_NE(p, nullptr);
    ASSERT_NE(p->getTexture(), nullptr);
    EXPECT_EQ(p->getTexture()->getPixelsWide(), 2);
    EXPECT_TRUE(near(drawnCentre(p), {0, 255, 0, 255}));
}

TEST_F(ParticleDrawTest, TextureFileBesideThePlistIsUsed) {
    auto png = greenPng();
    write("dot.png", std::string(png.begin(), png.end()));
    std::string path =
        write("file.plist", plistWith("<key>textureFileName</key><string>dot.png</string>"));
    // The plist names the image without a directory, so it has to be looked up next to the plist.
    ParticleSystem* p = ParticleSystem::create(path);
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->getTexture(), nullptr);
}

// Colour set in code tints and missing texture draws plain quads.
TEST_F(ParticleDrawTest, CodeColourTintsAndNoTextureDrawsQuads) {
    std::string path =
        write("plain.plist", plistWith("<key>textureFileName</key><string>nowhere.png</string>"));
    ParticleSystem* p = ParticleSystem::create(path);
    ASSERT_NE(p, nullptr);
    // A missing image doesn't fail the load: the system exists without a texture, and the log
    // names the file.
    EXPECT_EQ(p->getTexture(), nullptr);
    bool reported = false;
    for (const auto& l : logs_) reported |= l.find("nowhere.png") != std::string::npos;
    EXPECT_TRUE(reported);
    // Start and end are equal, so the colour read back doesn't depend on the particle's age.
    p->setStartColor({1, 0, 0, 0.5f});
    p->setEndColor({1, 0, 0, 0.5f});
    // With alpha at 0.5, red becomes 1 * 0.5 * 255, about 128, the same as alpha. The tolerance of
    // 2 absorbs rounding.
    EXPECT_TRUE(near(drawnCentre(p), {128, 0, 0, 128}, 2));  // premultiplied half red
}

TEST_F(ParticleDrawTest, UnreadablePlistGivesNull) {
    EXPECT_EQ(ParticleSystem::create(dir_.path() + "absent.plist"), nullptr);
    // XML that breaks off half way is treated like a missing file: null instead of a half-filled
    // system.
    EXPECT_EQ(ParticleSystem::create(write("bad.plist", "<plist><dict><key>")), nullptr);
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

TEST_F(ParticleDrawTest, OddValuesInAFileAreTamed) {
    struct Case {
        const char* keys;
        int maxParticles;
    };
    // 1e30 doesn't fit in an int, so it has to be clamped before conversion. Negative and
    // non-numeric counts become 0, and odd values in other keys leave the count at 1.
    const Case cases[] = {
        {"<key>maxParticles</key><real>1e30</real>", ParticleSystem::kMaxParticles},
        {"<key>maxParticles</key><integer>-5</integer>", 0},
        {"<key>maxParticles</key><string>lots</string>", 0},
        {"<key>positionType</key><integer>99</integer><key>blendFuncSource</key><real>-3</real>",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        std::string text = plistWith("");
        size_t at = text.find("<key>maxParticles</key><integer>1</integer>");
        // Cuts out the default so that a row's own maxParticles is the one entry for that key.
        // Rows that don't set it get the default back at the same offset.
        text.erase(at, std::string("<key>maxParticles</key><integer>1</integer>").size());
        if (std::string(c.keys).find("maxParticles") == std::string::npos)
            text.insert(at, "<key>maxParticles</key><integer>1</integer>");
        text.insert(text.find("</dict>"), c.keys);
        ParticleSystem* p = ParticleSystem::create(write("odd.plist", text));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getTotalParticles(), c.maxParticles);
        // Half a second at 100 per second makes 50 due, so the limit is really tested, including a
        // limit of 0.
        p->update(0.5f);  // and it runs
        EXPECT_LE(p->particleCount(), c.maxParticles);
    }
}

TEST(ParticleTextureData, InflatingStopsAtTheSizeLimit) {
    // One MiB of zeros packs into very little, so the compressed size is no guide to the output.
    // The default limit admits it; a limit of 1000 bytes must report failure.
    std::string zeros(1 << 20, '\0');
    std::vector<unsigned char> out;
    auto packed = gzip(zeros);
    EXPECT_TRUE(inflateData(packed, out));
    EXPECT_FALSE(inflateData(packed, out, 1000));
}

}  // namespace
}  // namespace stage
