/*
 * Writes small generated pictures as PNG and JPEG, to disk or to memory, reads them back and
 * compares pixels, size and alpha. Other tests give the loader bytes that are cut, scrambled or
 * carry false sizes, and expect a clean failure or a picture of the right size. Failures are also
 * checked through captured log lines, and those captures are created inside the loops where each
 * case needs its own count. One test works in memory only, on premultiplied alpha and row order.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/io/Image.h"
#include "support/TempDir.h"

using namespace stage;

namespace {

// The process id keeps test runs at the same time from sharing a file. Callers remove the file
// themselves.
std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("stage_img_" + std::to_string(::getpid()) + "_" + name))
        .string();
}

// A 4x3 picture whose every pixel differs, with varied alpha.
void fillPattern(Image& img) {
    // The factors keep every channel within a byte: pixel (3, 2) is 180, 200, 140 with alpha 50 +
    // 120 + 40 = 210. No alpha reaches 255, so the picture can't pass for opaque.
    img.initWithSize(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y,
                         Color4B{static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 100),
                                 static_cast<uint8_t>(200 - x * 20),
                                 static_cast<uint8_t>(50 + x * 40 + y * 20)});
}

}  // namespace

TEST(ImageTest, PngRoundTripKeepsEveryPixelAndRowOrder) {
    Image src;
    fillPattern(src);
    // The upper-case extension checks that the format is chosen without regard to case.
    std::string path = tempPath("a.PNG");
    ASSERT_TRUE(src.saveToFile(path));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    EXPECT_EQ(back.getWidth(), 4);
    EXPECT_EQ(back.getHeight(), 3);
    EXPECT_TRUE(back.hasAlpha());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(back.getPixel(x, y), src.getPixel(x, y)) << x << "," << y;
    std::remove(path.c_str());
}

TEST(ImageTest, JpegRoundTripIsCloseAndOpaque) {
    Image src;
    // JPEG has no alpha channel, so the 128 is dropped and comes back as 255. The colours are not
    // scaled by it: red stays near 200 and does not fall to 100. A flat colour keeps the
    // compression loss within the tolerance of 4.
    src.initWithSize(16, 16, Color4B{200, 40, 90, 128});
    std::string path = tempPath("b.jpeg");
    ASSERT_TRUE(src.saveToFile(path));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(path));
    EXPECT_FALSE(back.hasAlpha());
    Color4B p = back.getPixel(7, 7);
    EXPECT_NEAR(p.r, 200, 4);
    EXPECT_NEAR(p.g, 40, 4);
    EXPECT_NEAR(p.b, 90, 4);
    EXPECT_EQ(p.a, 255);
    std::remove(path.c_str());
}

// Each bad picture fails with exactly one log line.
TEST(ImageTest, BadInputFailsCleanly) {
    // A correct PNG signature followed by junk, so the data is recognised as PNG and fails later,
    // while decoding. The bytes are listed one by one because a plain string literal would end at
    // the first zero in the JPEG below.
    const std::string junkPng = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n', 1, 2, 3};
    const std::string badJpeg = {'\xff', '\xd8', '\xff', '\xe0', 0, 0, 0};
    testsupport::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir.path() + "junk.png", std::ios::binary) << junkPng;
    std::ofstream(dir.path() + "text.jpg") << "not a picture";
    const std::function<bool(Image&)> cases[] = {
        [&](Image& i) { return i.initWithImageFile(dir.path() + "missing.png"); },
        [&](Image& i) { return i.initWithImageFile(dir.path() + "junk.png"); },
        [&](Image& i) { return i.initWithImageFile(dir.path() + "text.jpg"); },
        [&](Image& i) {
            return i.initWithImageData(reinterpret_cast<const unsigned char*>(badJpeg.data()),
                                       badJpeg.size());
        },
    };
    for (const auto& load : cases) {
        testsupport::LogCapture log;
        Image img;
        EXPECT_FALSE(load(img));
        EXPECT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines[0]);
    }
    Image src;
    fillPattern(src);
    testsupport::LogCapture log;
    // An extension with no matching format fails, and so does a folder that does not exist.
    EXPECT_FALSE(src.saveToFile(tempPath("x.bmp")));
    EXPECT_FALSE(src.saveToFile("/nonexistent-dir/x.png"));
    EXPECT_EQ(log.lines.size(), 2u);  // one each
}

// Files cut short or scrambled part-way must fail or decode, never crash.
TEST(ImageTest, DamagedFilesFailOrDecodeWithoutHarm) {
    testsupport::LogCapture quiet;
    Image src;
    src.initWithSize(64, 64, Color4B{10, 200, 30, 255});
    // The diagonal adds partial alpha and some detail, so the encoded data is not just one flat
    // colour.
    for (int i = 0; i < 64; ++i) src.setPixel(i, i, Color4B{255, 0, 255, 100});
    for (Image::Format f : {Image::Format::Png, Image::Format::Jpeg}) {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(src.encode(f, bytes));
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + bytes.size() / 2);
        std::vector<unsigned char> scrambled = bytes;
        // The first third stays intact, so loading gets past the opening bytes before it meets
        // damage. XOR with a value other than zero changes every byte it touches.
        for (size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5a;
        for (auto* data : {&cut, &scrambled}) {
            Image img;
            // Both outcomes are allowed, but a picture that does load must have its full size, 64
            // * 64 * 4 = 16384 bytes.
            if (img.initWithImageData(data->data(), data->size())) {
                EXPECT_EQ(img.getWidth(), 64);
                EXPECT_EQ(img.getDataLen(), 64u * 64u * 4u);
            }
        }
    }
}

// A JPEG cut short inside its picture data fails with one line saying so,
// instead of decoding into a picture grey below the cut.
TEST(ImageTest, TruncatedJpegFails) {
    Image src;
    src.initWithSize(64, 64);
    for (int y = 0; y < 64; ++y)  // busy enough that the picture data fills most of the file
        for (int x = 0; x < 64; ++x)
            src.setPixel(x, y,
                         Color4B{static_cast<uint8_t>(x * 37 + y * 11), static_cast<uint8_t>(x * y),
                                 static_cast<uint8_t>(y * 53), 255});
    std::vector<unsigned char> jpeg;
    ASSERT_TRUE(src.encode(Image::Format::Jpeg, jpeg));
    struct Case {
        size_t keep;
        bool decodes;
    };
    // The end marker is two bytes long, so the third row has all of its picture data and must
    // still fail.
    const Case cases[] = {
        {jpeg.size() / 2, false},
        {jpeg.size() * 9 / 10, false},
        {jpeg.size() - 2, false},  // without its end marker
        {jpeg.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keep);
        testsupport::LogCapture log;
        Image img;
        EXPECT_EQ(img.initWithImageData(jpeg.data(), c.keep), c.decodes);
        ASSERT_EQ(log.lines.size(), c.decodes ? 0u : 1u);
        if (!c.decodes) {
            // Checking the words makes sure the load failed because of the cut and not for some
            // other reason.
            EXPECT_NE(log.lines[0].find("Premature end"), std::string::npos) << log.lines[0];
        }
    }
}

// A header may claim any size; a claim no texture could hold fails at once
// (one log line) instead of asking for gigabytes.
TEST(ImageTest, HeadersClaimingHugeSizesFailCleanly) {
    Image src;
    src.initWithSize(8, 8, Color4B{1, 2, 3, 255});
    std::vector<unsigned char> png, jpeg;
    ASSERT_TRUE(src.encode(Image::Format::Png, png));
    ASSERT_TRUE(src.encode(Image::Format::Jpeg, jpeg));
    // Both formats store numbers with the high byte first: 60000 is 0xEA60, written as 0xEA then
    // 0x60.
    auto put16 = [](unsigned char* p, unsigned v) {
        p[0] = static_cast<unsigned char>(v >> 8);
        p[1] = static_cast<unsigned char>(v);
    };
    // IHDR: width and height at bytes 16..23, its CRC over type and data after them.
    put16(&png[16], 0);
    // Each PNG side takes four bytes; the upper two are zeroed, so the value is exactly 60000. At
    // four bytes a pixel, the claimed picture would need 14.4 GB.
    put16(&png[18], 60000);
    put16(&png[20], 0);
    put16(&png[22], 60000);
    // The CRC covers 4 bytes of type and 13 of data. Left as it was, it would no longer match, and
    // the file could be refused for that and not for its size.
    uLong crc = crc32(0, &png[12], 17);
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    // The frame header: marker, length, precision, then height and width.
    const unsigned char marker[] = {0xff, 0xc0};
    auto sof = std::search(jpeg.begin(), jpeg.end(), std::begin(marker), std::end(marker));
    // Must come before the writes below, which go through the iterator.
    ASSERT_NE(sof, jpeg.end());
    // Two bytes of marker, two of length and one of precision put the height at offset 5 and the
    // width at 7.
    put16(&*sof + 5, 60000);
    put16(&*sof + 7, 60000);
    for (auto* bytes : {&png, &jpeg}) {
        testsupport::LogCapture log;
        Image img;
        EXPECT_FALSE(img.initWithImageData(bytes->data(), bytes->size()));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("too large"), std::string::npos) << log.lines[0];
    }
}

TEST(ImageTest, PremultiplyAndBackRoundsAndFlipSwapsRows) {
    Image img;
    img.initWithSize(1, 2, Color4B{255, 128, 0, 128});
    // With alpha 0, premultiplying turns the colour to zero and it can't be recovered, so this
    // pixel comes back as all zeroes.
    img.setPixel(0, 1, Color4B{10, 20, 30, 0});
    img.premultiplyAlpha();
    EXPECT_EQ(img.getPixel(0, 0), (Color4B{128, 64, 0, 128}));
    img.unpremultiplyAlpha();
    // Green goes 128 * 128 / 255 = 64.25, stored as 64, and back 64 * 255 / 128 = 127.5, rounded
    // up to 128. Cutting off the fraction would lose one.
    EXPECT_EQ(img.getPixel(0, 0), (Color4B{255, 128, 0, 128}));
    EXPECT_EQ(img.getPixel(0, 1), (Color4B{0, 0, 0, 0}));
    img.flipVertically();
    EXPECT_EQ(img.getPixel(0, 0), (Color4B{0, 0, 0, 0}));
    // Reading outside the picture gives a default colour, not an error.
    EXPECT_EQ(img.getPixel(5, 5), (Color4B{}));
}

// Every way of writing a PNG gives back the same pixels; an opaque picture is
// stored as RGB (colour type 2 in the header), one with any alpha as RGBA (6).
TEST(ImageTest, PngWritesKeepPixelsAndDropAlphaOnlyWhenOpaque) {
    Image varied;
    fillPattern(varied);
    Image opaque;
    opaque.initWithSize(64, 48, Color4B{250, 120, 200, 255});
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            opaque.setPixel(x, y,
                            Color4B{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 5),
                                    static_cast<uint8_t>((x ^ y) * 3), 255});
    Image::WriteOptions keep;
    // Each picture is written with the default and the screenshot options, since the options may
    // change how it is stored but not its pixels or its colour type.
    const struct {
        const Image* img;
        Image::WriteOptions options;
        unsigned char colourType;
        bool alphaBack;
    } cases[] = {
        {&varied, keep, 6, true},
        {&varied, Image::screenshotOptions(), 6, true},
        {&opaque, keep, 2, false},
        {&opaque, Image::screenshotOptions(), 2, false},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.path() + "w.png";
        ASSERT_TRUE(c.img->saveToFile(path, c.options));
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(c.img->encode(Image::Format::Png, bytes, c.options));
        // Guards the index below. Byte 25 follows 8 bytes of signature, 8 of chunk length and
        // type, 8 of width and height and 1 of bit depth.
        ASSERT_GT(bytes.size(), 25u);
        EXPECT_EQ(bytes[25], c.colourType) << "fast " << c.options.fast;
        Image back;
        ASSERT_TRUE(back.initWithImageFile(path));
        EXPECT_EQ(back.hasAlpha(), c.alphaBack);
        ASSERT_EQ(back.getWidth(), c.img->getWidth());
        ASSERT_EQ(back.getHeight(), c.img->getHeight());
        // The sizes were asserted equal above, so the compared ranges have the same length. The
        // bytes include alpha, so a picture stored as RGB must come back with 255 filled in.
        EXPECT_TRUE(
            std::equal(back.getData(), back.getData() + back.getDataLen(), c.img->getData()))
            << "fast " << c.options.fast << ", colour type " << int(c.colourType);
    }
}
