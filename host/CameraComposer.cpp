/*
 * Builds the camera's photo by laying a picture over a backdrop and saving the result. The
 * backdrop is either a drawn booth or a file cut to size, and it sets the photo's dimensions. Both
 * scaling steps go backwards: for each target pixel they work out a source position and let sample
 * blend the four pixels around it. Colours stay in straight alpha throughout, which is why load
 * converts premultiplied files.
 */
#include "host/CameraComposer.h"

#include <algorithm>
#include <cmath>

#include "engine/io/Image.h"

namespace salon_host {

using stage::Color4B;
using stage::Image;

namespace {

// Straight-alpha colour of `img` at (x, y) in pixel units, bilinear.
Color4B sample(const Image& img, float x, float y) {
    const int w = img.getWidth(), h = img.getHeight();
    // Pixel centres lie at half units: x = 0.5 is exactly pixel 0, and x = 1.0 mixes pixels 0 and
    // 1 equally. Clamping repeats the border pixels beyond the edge.
    x = std::clamp(x - 0.5f, 0.0f, static_cast<float>(w - 1));
    y = std::clamp(y - 0.5f, 0.0f, static_cast<float>(h - 1));
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const Color4B p[4] = {img.getPixel(x0, y0), img.getPixel(x1, y0), img.getPixel(x0, y1),
                          img.getPixel(x1, y1)};
    const float wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float acc[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        // Colours weighted by alpha, so transparent edges do not darken.
        const float a = p[i].a * wgt[i];
        acc[0] += p[i].r * a;
        acc[1] += p[i].g * a;
        acc[2] += p[i].b * a;
        acc[3] += a;
    }
    // With no alpha there is no colour to recover, and the division below would be by zero.
    if (acc[3] <= 0) return {0, 0, 0, 0};
    auto c = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    // The alpha sum is both the divisor and the resulting alpha. Half opaque red and half
    // transparent black gives 127.5 alpha and a red of 255, so the edge stays pure red at alpha
    // 128.
    return {c(acc[0] / acc[3]), c(acc[1] / acc[3]), c(acc[2] / acc[3]), c(acc[3])};
}

bool load(const std::string& path, Image& out, std::string& error) {
    // Empty pictures are refused here because the scaling code divides by width and height.
    if (!out.initWithImageFile(path) || out.getWidth() < 1 || out.getHeight() < 1) {
        error = "cannot read the picture " + path;
        return false;
    }
    if (out.isPremultipliedAlpha()) out.unpremultiplyAlpha();
    return true;
}

// A photo booth: a pink to lilac wall with soft dots and a floor.
void drawBackdrop(Image& out) {
    const int w = 768, h = 1024;
    out.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = static_cast<float>(y) / h;
            float r = 255 - 40 * t, g = 214 - 20 * t, b = 232 + 20 * t;
            // The wall ends at 819.2, so row 820 is the first of the floor.
            if (y > h * 0.8f) {  // the floor, darker towards the front
                float f = (y - h * 0.8f) / (h * 0.2f);
                r = 236 - 30 * f, g = 190 - 30 * f, b = 220 - 20 * f;
            } else {
                // One dot per 96-pixel cell, with odd rows shifted by 48. The pixel (100, 100)
                // lies in row 1 and measures its distance from (168, 120).
                const int cx = (x / 96) * 96 + ((y / 96) % 2 ? 48 : 0) + 24;
                const int cy = (y / 96) * 96 + 24;
                const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
                // Full strength up to 11.5 pixels from the centre, fading to nothing at 12.5,
                // which smooths the rim. Even the centre is mixed only 45% towards white.
                const float dot = std::clamp(12.5f - d, 0.0f, 1.0f) * 0.45f;
                r += (255 - r) * dot, g += (255 - g) * dot, b += (255 - b) * dot;
            }
            out.setPixel(x, y,
                         Color4B{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                 static_cast<uint8_t>(b), 255});
        }
}

// `src` scaled to cover w x h, cut in the middle.
void cover(const Image& src, int w, int h, Image& out) {
    out.initWithSize(w, h);
    // The larger ratio leaves no gap, and the surplus is cut equally from both sides. For 1000 x
    // 500 into 400 x 400, s is 0.8, the scaled picture is 800 x 400 and ox is 200.
    const float s =
        std::max(static_cast<float>(w) / src.getWidth(), static_cast<float>(h) / src.getHeight());
    const float ox = (src.getWidth() * s - w) / 2, oy = (src.getHeight() * s - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = sample(src, (x + 0.5f + ox) / s, (y + 0.5f + oy) / s);
            c.a = 255;
            out.setPixel(x, y, c);
        }
}

}  // namespace

bool CameraComposer::loadBackdrop(Image& out, std::string& error) const {
    if (backdrop_.empty()) {
        drawBackdrop(out);
        return true;
    }
    Image photo;
    if (!load(backdrop_, photo, error)) return false;
    // Capped at 1, so a small photo keeps its size and only one with a side above kMaxSide
    // shrinks. The lower bound of 1 below keeps a very narrow photo from losing a whole dimension.
    const float s = std::min(
        1.0f, static_cast<float>(kMaxSide) / std::max(photo.getWidth(), photo.getHeight()));
    cover(photo, std::max(1, static_cast<int>(photo.getWidth() * s)),
          std::max(1, static_cast<int>(photo.getHeight() * s)), out);
    return true;
}

bool CameraComposer::compose(const std::string& picturePath, const std::string& outPath,
                             std::string& error) const {
    Image picture, photo;
    if (!load(picturePath, picture, error) || !loadBackdrop(photo, error)) return false;
    const int w = photo.getWidth(), h = photo.getHeight();
    // The smaller ratio keeps the whole picture within 90% of the photo. On 768 x 1024, a 640 x
    // 960 picture gets s = min(1.08, 0.96) = 0.96 and covers 614.4 x 921.6.
    const float s = std::min(w * 0.9f / picture.getWidth(), h * 0.9f / picture.getHeight());
    const float pw = picture.getWidth() * s, ph = picture.getHeight() * s;
    // Centred across, with a gap of 2% of the height below; in that example left is 76.8 and top
    // is 81.92.
    const float left = (w - pw) / 2, top = h - ph - h * 0.02f;
    // The extra 1 takes in the last, partly covered row and column, while the bounds keep the loop
    // inside the photo.
    for (int y = std::max(0, static_cast<int>(top));
         y < std::min(h, static_cast<int>(top + ph) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(left));
             x < std::min(w, static_cast<int>(left + pw) + 1); ++x) {
            Color4B p = sample(picture, (x + 0.5f - left) / s, (y + 0.5f - top) / s);
            if (p.a == 0) continue;
            Color4B b = photo.getPixel(x, y);
            auto over = [&](uint8_t fg, uint8_t bg) {
                // Adding 127 rounds to the nearest value: 200 over 100 at alpha 129 is 150.59 and
                // gives 151, where plain division would give 150.
                return static_cast<uint8_t>((fg * p.a + bg * (255 - p.a) + 127) / 255);
            };
            photo.setPixel(x, y, Color4B{over(p.r, b.r), over(p.g, b.g), over(p.b, b.b), 255});
        }
    if (!photo.saveToFile(outPath, true)) {
        error = "cannot write the photo " + outPath;
        return false;
    }
    return true;
}

}  // namespace salon_host
