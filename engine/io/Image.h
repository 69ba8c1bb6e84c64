#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace stage {

// A decoded picture in memory: RGBA, 8 bits per channel, rows top to bottom
// (row 0 is the top of the picture), pixel (x, y) at byte (x + y * width) * 4.
// PNG and JPEG are decoded with libpng and libjpeg; pictures without alpha are
// expanded to RGBA with alpha 255 and report hasAlpha() false.
class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg };

    Image() = default;

    // A full path; logs and fails on a missing or undecodable file.
    bool initWithImageFile(const std::string& path);
    // Encoded PNG or JPEG bytes; false with the reason in `why`, logging
    // nothing. Touches nothing shared, so any thread may decode.
    bool decode(const unsigned char* data, size_t size, std::string& why);
    // Encoded bytes of a PNG or JPEG file, told apart by their signature.
    bool initWithImageData(const unsigned char* data, size_t size);
    // Raw RGBA pixels (copied). `premultiplied` says whether the colour
    // channels are already multiplied by alpha (pixels read back from GL are).
    bool initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied);
    // The same, taking over a buffer of width * height * 4 bytes without a copy.
    bool initWithRawData(std::vector<unsigned char>&& rgba, int width, int height,
                         bool premultiplied);
    // A blank picture of the given size, every pixel `fill`.
    bool initWithSize(int width, int height, Color4B fill = {});

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    unsigned char* getData() { return pixels_.data(); }
    const unsigned char* getData() const { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    bool hasAlpha() const { return hasAlpha_; }
    void setHasAlpha(bool on) { hasAlpha_ = on; }
    bool isPremultipliedAlpha() const { return premultiplied_; }
    void setPremultipliedAlpha(bool on) { premultiplied_ = on; }

    // Bounds-checked pixel access: reads outside give {0,0,0,0}, writes are ignored.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B c);

    // Multiplies (or divides) the colour channels by alpha in place and flips
    // the flag. Unpremultiplying a pixel of alpha 0 leaves it black.
    void premultiplyAlpha();
    void unpremultiplyAlpha();
    // Turns the rows upside down (GL reads rows bottom to top).
    void flipVertically();

    // How a picture is encoded and written. The defaults are for pictures the
    // game keeps: full compression, the file synced before it is renamed over
    // the old one. Screenshots for people to look at are written fast.
    struct WriteOptions {
        bool toRGB = false;    // drop alpha from a PNG (JPEG never has it)
        bool fast = false;     // quick PNG compression: larger file, a fraction of the time
        bool synced = true;    // survives a power cut once saveToFile returns
        int jpegQuality = 90;  // 1..100
    };
    static WriteOptions screenshotOptions() { return {false, true, false, 90}; }

    // Writes PNG for ".png", JPEG for ".jpg"/".jpeg" (case-insensitive) to the
    // full path, through a temporary file renamed over the target. JPEG drops
    // alpha; `toRGB` drops it from a PNG too, and a PNG whose every pixel is
    // opaque is written without it. The pixels are written as stored.
    bool saveToFile(const std::string& path, bool toRGB = false) const;
    bool saveToFile(const std::string& path, const WriteOptions& options) const;
    // Encodes to memory without touching the disk.
    bool encode(Format format, std::vector<unsigned char>& out, bool toRGB = false,
                int jpegQuality = 90) const;
    bool encode(Format format, std::vector<unsigned char>& out, const WriteOptions& options) const;
    // True when every pixel's alpha is 255.
    bool isOpaque() const;

    static Format formatForPath(const std::string& path);
    static Format detectFormat(const unsigned char* data, size_t size);

    // What a picture file says before its rows: enough to size a texture.
    struct Header {
        int width = 0;
        int height = 0;
        bool hasAlpha = false;
    };
    // A PNG's or JPEG's header alone (libpng reads the chunks up to the first
    // row, libjpeg the markers up to the first scan), with the checks decoding
    // makes first: false with the reason, worded as decoding words it, for
    // other data, a damaged header or a size beyond any texture.
    static bool readHeader(const unsigned char* data, size_t size, Header& out, std::string& why);
    // The whole file; false with initWithImageFile's log line when it is
    // missing, unreadable or empty.
    static bool readFile(const std::string& path, std::vector<unsigned char>& out);
    // The line a picture file that cannot be decoded gets, wherever that shows.
    static void logUndecodable(const std::string& path, const std::string& why);

private:
    bool decodePng(const unsigned char* data, size_t size, std::string& why);
    bool decodeJpeg(const unsigned char* data, size_t size, std::string& why);
    bool encodePng(std::vector<unsigned char>& out, bool toRGB, bool fast) const;
    bool encodeJpeg(std::vector<unsigned char>& out, int quality) const;

    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
    bool premultiplied_ = false;
    std::vector<unsigned char> pixels_;
};

}  // namespace stage
