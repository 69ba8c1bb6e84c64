/*
 * Turns PNG and JPEG bytes into RGBA pixel buffers and back. Loading goes from readFile to decode,
 * which picks a codec by the leading bytes; the codec fills a local buffer and hands it to the
 * image once it has succeeded. readHeader shares the opening steps and size limits of the
 * decoders, so the two agree on what is refused. Saving picks the codec from the extension,
 * encodes in memory and leaves the disk to FileUtils. Fatal codec errors leave the C libraries by
 * longjmp and come back as false. The premultiplied flag must match the pixels, since the two
 * alpha conversions decide by it whether to run.
 */
#include "engine/io/Image.h"

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/LoadFailures.h"
#include "engine/io/LoadWork.h"

namespace stage {

namespace {

// An empty file counts as read here and leaves `out` empty; Image::readFile is what turns that
// into a failure. When the file cannot be opened, `out` keeps its old contents.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// A dot counts only within the last path component: "a/B.JPG" gives "jpg", while "shots.v2/photo"
// gives "" because its last dot stands before the last slash.
std::string lowerExtension(const std::string& path) {
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
    // Must stay the first member: libjpeg keeps a pointer to this part alone, and the callbacks
    // cast it back to the whole JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly = false;
};

// The text is formatted before the jump, because the frame jumped to destroys the codec object it
// is made from.
void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings stay off stderr, but one of them is a failure for us: data that ends
// before the picture does, which libjpeg fills with grey and calls a success.
void jpegWarning(j_common_ptr cinfo, int level) {
    // libjpeg passes -1 for a warning and 0 or more for trace messages.
    if (level >= 0 || cinfo->err->msg_code != JWRN_JPEG_EOF) return;
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    // The warning can come again for the same picture; the text is formatted the first time only.
    if (!err->endedEarly) (*cinfo->err->format_message)(cinfo, err->message);
    err->endedEarly = true;
}

// A damaged or hostile header may claim any size; beyond this no texture could
// hold the picture anyway, and decoding it would only exhaust memory.
constexpr unsigned kMaxSide = 16384;
// 67,108,864 pixels, or 256 MiB as RGBA. 16384x4096 just fits, while 16384x16384 passes the side
// limit and fails this one.
constexpr unsigned long long kMaxPixels = 64ull << 20;

// The sides are compared before the product is formed, so w * h is at most 2^28 when it is
// evaluated. `why` is written only on failure.
bool sizeIsSane(unsigned long long w, unsigned long long h, std::string& why) {
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels) return true;
    why = "a picture of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
    return false;
}

// Reads the JPEG header into a fresh decompressor, then runs `steps` on it. A
// libjpeg error jumps back into this frame, which destroys the decompressor
// and reports the message. What the jump leaves behind are the locals of the
// steps, all plain values (nothing whose destructor it would skip).
template <class Steps>
bool withJpegHeader(const unsigned char* data, size_t size, std::string& why, Steps&& steps) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    // jpeg_std_error fills in every handler, so our two replacements have to come after it.
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegWarning;
    // Armed before the first libjpeg call that can fail; an error raised earlier would jump to a
    // buffer that was never set.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        why = std::string("JPEG: ") + err.message;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    // TRUE makes a stream that holds tables but no picture an error instead of a success without a
    // size.
    jpeg_read_header(&cinfo, TRUE);
    const bool ok = steps(cinfo, err);
    // Destroying is allowed at any stage, so the steps may return early, before or in the middle
    // of decompression.
    jpeg_destroy_decompress(&cinfo);
    return ok;
}

// `width` and `height` are set only on success, but `out` may hold a partly or wholly decoded
// picture after a failure, so callers pass a scratch buffer.
bool decodeJpegInto(const unsigned char* data, size_t size, std::vector<unsigned char>& out,
                    int& width, int& height, std::string& why) {
    return withJpegHeader(data, size, why, [&](jpeg_decompress_struct& cinfo, JpegError& err) {
        if (!sizeIsSane(cinfo.image_width, cinfo.image_height, why)) return false;
        // Has to stand between reading the header, which sets a default output colour space, and
        // starting to decompress, which fixes it. This choice gives four bytes per pixel with
        // alpha 255.
        cinfo.out_color_space = JCS_EXT_RGBA;
        jpeg_start_decompress(&cinfo);
        const size_t stride = static_cast<size_t>(cinfo.output_width) * 4;
        // The vector belongs to the caller, outside the frames an error jump skips, so it is still
        // destroyed normally.
        out.resize(stride * cinfo.output_height);
        while (cinfo.output_scanline < cinfo.output_height) {
            // jpeg_read_scanlines advances output_scanline, so the row address is worked out anew
            // on each turn. At a width of 640 the stride is 2560 and row 2 starts at byte 5120.
            JSAMPROW row = out.data() + stride * cinfo.output_scanline;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        // Checked after finishing because jpeg_finish_decompress reads on to the end marker: a
        // file cut off just before that marker is refused too.
        if (err.endedEarly) {
            why = std::string("JPEG: ") + err.message;
            return false;
        }
        width = static_cast<int>(cinfo.output_width);
        height = static_cast<int>(cinfo.output_height);
        return true;
    });
}

// The markers up to the first scan, as decodeJpegInto reads them first.
bool readJpegHeader(const unsigned char* data, size_t size, int& width, int& height,
                    std::string& why) {
    // No row is read, so a file cut off after its header passes here and fails later in
    // decodeJpegInto. The size is stored even when it is then refused.
    return withJpegHeader(data, size, why, [&](jpeg_decompress_struct& cinfo, JpegError&) {
        width = static_cast<int>(cinfo.image_width);
        height = static_cast<int>(cinfo.image_height);
        return sizeIsSane(cinfo.image_width, cinfo.image_height, why);
    });
}

// libpng writes through these; its errors jump back into writePng.
void pngWrite(png_structp png, png_bytep data, png_size_t size) {
    // The io pointer is the vector that writePng gave to png_set_write_fn. libpng delivers the
    // file in pieces, each appended in order.
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// A vector has nothing to flush, but the function is still needed: given null, libpng falls back
// to its own flush, which takes the io pointer for a FILE.
void pngFlush(png_structp) {}

struct PngError {
    // This text stands when writePng fails without pngErrorExit having run, for example when
    // png_create_info_struct returns null.
    char message[160] = "unknown error";
};

void pngErrorExit(png_structp png, png_const_charp message) {
    auto* err = static_cast<PngError*>(png_get_error_ptr(png));
    // Copied, and cut to 159 characters if longer, because encodePng logs it after the png struct
    // is gone.
    std::snprintf(err->message, sizeof err->message, "%s", message);
    png_longjmp(png, 1);
}

// Without a warning handler libpng would print to stderr.
void pngSilence(png_structp, png_const_charp) {}

// One pass of libpng over the RGBA rows (top first), the alpha bytes stripped
// for `rgb`. Fast means zlib's quickest level and no row filters: several
// times quicker on our frames, at about a third more bytes. In a frame of its
// own, like the JPEG decoder: nothing here is live across the error jump.
bool writePng(const unsigned char* rgba, int width, int height, bool rgb, bool fast,
              std::vector<unsigned char>& out, PngError& err) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, pngErrorExit, pngSilence);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in any libpng call below lands in this branch. The destroy call accepts a null
    // info, so one branch serves both cases.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    if (fast) {
        png_set_compression_level(png, 1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    }
    png_write_info(png, info);
    // The header now promises three channels while our rows still have four bytes per pixel; on
    // writing, the filler setting drops the fourth. It follows png_write_info because it acts on
    // the colour type that call has established.
    if (rgb) png_set_filler(png, 0, PNG_FILLER_AFTER);
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgba + stride * static_cast<size_t>(y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// libpng's simplified reader over the header (its png_read_info), with the
// size checked before anything is allocated for the rows. On success `img`
// must be finished or freed.
bool beginPng(const unsigned char* data, size_t size, png_image& img, std::string& why) {
    // The simplified API requires a zeroed struct with its version set before the first call.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    // When this fails libpng has already released what it held, so there is nothing to free; after
    // a success the refused size below has to free it.
    if (!png_image_begin_read_from_memory(&img, data, size)) {
        why = std::string("PNG header: ") + img.message;
        return false;
    }
    if (!sizeIsSane(img.width, img.height, why)) {
        png_image_free(&img);
        return false;
    }
    return true;
}

}  // namespace

// Looks at the name alone and serves saving. Loading goes by detectFormat, so a JPEG named ".png"
// still loads.
Image::Format Image::formatForPath(const std::string& path) {
    std::string ext = lowerExtension(path);
    if (ext == "png") return Format::Png;
    if (ext == "jpg" || ext == "jpeg") return Format::Jpeg;
    return Format::Unknown;
}

// `data` must hold `size` bytes; each length test comes before the bytes are touched, so short
// input gives Unknown. The third JPEG byte is the 0xff that opens the next marker.
Image::Format Image::detectFormat(const unsigned char* data, size_t size) {
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return Format::Jpeg;
    return Format::Unknown;
}

// Each failure is one log line that says which picture and why.
bool Image::initWithImageFile(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readFile(path, bytes)) return false;
    std::string why;
    if (!decode(bytes.data(), bytes.size(), why)) {
        logUndecodable(path, why);
        return false;
    }
    return true;
}

bool Image::readFile(const std::string& path, std::vector<unsigned char>& out) {
    // Counted before the attempt, so reads that fail count as well.
    LoadWork::countFileRead();
    if (readWholeFile(path, out) && !out.empty()) return true;
    LoadFailures::log("Image: cannot read \"%s\"", path.c_str());
    return false;
}

void Image::logUndecodable(const std::string& path, const std::string& why) {
    LoadFailures::log("Image: cannot decode \"%s\": %s", path.c_str(), why.c_str());
}

// Use `out` only after true: a JPEG refused for its size has already stored its width and height
// there.
bool Image::readHeader(const unsigned char* data, size_t size, Header& out, std::string& why) {
    if (!data || size == 0) {
        why = "no data";
        return false;
    }
    switch (detectFormat(data, size)) {
        case Format::Png: {
            png_image img;
            if (!beginPng(data, size, img, why)) return false;
            out.width = static_cast<int>(img.width);
            out.height = static_cast<int>(img.height);
            // Before any output format is chosen, img.format describes the file itself.
            out.hasAlpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
            png_image_free(&img);
            return true;
        }
        case Format::Jpeg:
            out.hasAlpha = false;
            return readJpegHeader(data, size, out.width, out.height, why);
        case Format::Unknown:
            break;
    }
    why = "neither PNG nor JPEG";
    return false;
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    std::string why;
    if (decode(data, size, why)) return true;
    log("Image: cannot decode picture data: %s", why.c_str());
    return false;
}

// A failure leaves the picture held so far unchanged, since both decoders assign the members only
// once they have succeeded.
bool Image::decode(const unsigned char* data, size_t size, std::string& why) {
    if (!data || size == 0) {
        why = "no data";
        return false;
    }
    switch (detectFormat(data, size)) {
        case Format::Png:
            return decodePng(data, size, why);
        case Format::Jpeg:
            return decodeJpeg(data, size, why);
        case Format::Unknown:
            break;
    }
    why = "neither PNG nor JPEG";
    return false;
}

// `rgba` must hold width * height * 4 bytes (24 for 3x2) and must not point into this image's own
// pixels, which assign would overwrite while reading. Alpha is reported as present without looking
// at the bytes.
bool Image::initWithRawData(const unsigned char* rgba, int width, int height, bool premultiplied) {
    if (!rgba || width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    hasAlpha_ = true;
    premultiplied_ = premultiplied;
    return true;
}

bool Image::initWithRawData(std::vector<unsigned char>&& rgba, int width, int height,
                            bool premultiplied) {
    // The length must match exactly: 2x2 takes 16 bytes and nothing else. A refused buffer is not
    // moved from, so the caller still has it.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
        return false;
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    hasAlpha_ = true;
    premultiplied_ = premultiplied;
    return true;
}

bool Image::initWithSize(int width, int height, Color4B fill) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    // The cast comes first so that the product is computed in size_t and not in int.
    pixels_.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
    hasAlpha_ = true;
    premultiplied_ = false;
    return true;
}

bool Image::decodePng(const unsigned char* data, size_t size, std::string& why) {
    png_image img;
    if (!beginPng(data, size, img, why)) return false;
    // Set for an alpha channel and for a tRNS chunk alike.
    bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asks libpng to convert whatever the file holds, such as palette, grey or 16-bit, to 8-bit
    // RGBA. It overwrites the file's own format, so alpha is read above, and PNG_IMAGE_SIZE below
    // depends on it.
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means tightly packed rows, top first, which is the layout of pixels_. On
    // success this call also releases img.
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        why = std::string("PNG data: ") + img.message;
        png_image_free(&img);
        return false;
    }
    width_ = static_cast<int>(img.width);
    height_ = static_cast<int>(img.height);
    pixels_ = std::move(buf);
    hasAlpha_ = alpha;
    premultiplied_ = false;
    return true;
}

bool Image::decodeJpeg(const unsigned char* data, size_t size, std::string& why) {
    std::vector<unsigned char> buf;
    int w = 0, h = 0;
    if (!decodeJpegInto(data, size, buf, w, h, why)) return false;
    width_ = w;
    height_ = h;
    pixels_ = std::move(buf);
    hasAlpha_ = false;
    premultiplied_ = false;
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    // At a width of 10, pixel (3, 2) is number 23 and starts at byte 92.
    const unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The bytes are stored as given, so the colour must already be in the image's form, premultiplied
// or not. hasAlpha_ stays as it was, even when a translucent pixel is written.
void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::premultiplyAlpha() {
    // Without this test a second call would multiply by alpha again and darken the picture.
    if (premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        // Adding 127 rounds to the nearest value: 200 at alpha 128 gives (25600 + 127) / 255 =
        // 100.
        for (int k = 0; k < 3; ++k)
            pixels_[i + k] = static_cast<unsigned char>((pixels_[i + k] * a + 127) / 255);
    }
    premultiplied_ = true;
}

// Not an exact inverse, because premultiplying rounds: 200 at alpha 128 was stored as 100 and
// comes back as (25500 + 64) / 128 = 199. Low alphas lose more.
void Image::unpremultiplyAlpha() {
    if (!premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        for (int k = 0; k < 3; ++k) {
            unsigned v = a == 0 ? 0 : (pixels_[i + k] * 255 + a / 2) / a;
            // A colour above its alpha, which true premultiplied data never has, would overflow
            // the byte: 200 at alpha 100 gives 510 and is held at 255.
            pixels_[i + k] = static_cast<unsigned char>(std::min(v, 255u));
        }
    }
    premultiplied_ = false;
}

void Image::flipVertically() {
    const size_t stride = static_cast<size_t>(width_) * 4;
    std::vector<unsigned char> row(stride);
    // Rows are swapped in pairs from the outside in. With five rows, 0 and 4 then 1 and 3 change
    // places and row 2 stays; an empty image never enters the loop.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = &pixels_[stride * top];
        unsigned char* b = &pixels_[stride * bottom];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

// Looks at the pixels, not at hasAlpha_, and stops at the first that is not opaque. An empty image
// counts as opaque.
bool Image::isOpaque() const {
    for (size_t i = 3; i < pixels_.size(); i += 4)
        if (pixels_[i] != 255) return false;
    return true;
}

// The other options keep their defaults, so the file is synced and a PNG gets full compression.
bool Image::saveToFile(const std::string& path, bool toRGB) const {
    WriteOptions options;
    options.toRGB = toRGB;
    return saveToFile(path, options);
}

bool Image::saveToFile(const std::string& path, const WriteOptions& options) const {
    // Decided before encoding, so a wrong extension costs no compression work and leaves the
    // target untouched.
    Format f = formatForPath(path);
    if (f == Format::Unknown) {
        log("Image: cannot save \"%s\": extension is neither png nor jpg", path.c_str());
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!encode(f, bytes, options)) {
        log("Image: cannot encode \"%s\"", path.c_str());
        return false;
    }
    // A temporary renamed over the target: a photo is never left half
    // written. A failure is logged there, with the system's reason.
    return FileUtils::getInstance()->writeDataToFile(bytes.data(), bytes.size(), path,
                                                     options.synced);
}

bool Image::encode(Format format, std::vector<unsigned char>& out, bool toRGB,
                   int jpegQuality) const {
    WriteOptions options;
    options.toRGB = toRGB;
    options.jpegQuality = jpegQuality;
    return encode(format, out, options);
}

bool Image::encode(Format format, std::vector<unsigned char>& out,
                   const WriteOptions& options) const {
    if (pixels_.empty()) return false;
    // With toRGB set the scan of the pixels is skipped. Dropping an alpha that is 255 throughout
    // loses nothing and saves a channel.
    if (format == Format::Png) return encodePng(out, options.toRGB || isOpaque(), options.fast);
    // Out-of-range qualities are pulled in, not refused: 0 becomes 1 and 250 becomes 100.
    if (format == Format::Jpeg) return encodeJpeg(out, std::clamp(options.jpegQuality, 1, 100));
    return false;
}

bool Image::encodePng(std::vector<unsigned char>& out, bool toRGB, bool fast) const {
    out.clear();
    // Only a first guess to save regrowing; 1920x1080 reserves 1,036,800 bytes, and pngWrite grows
    // the vector beyond that when needed.
    out.reserve(pixels_.size() / 8);
    PngError err;
    if (!writePng(pixels_.data(), width_, height_, toRGB, fast, out, err)) {
        log("Image: PNG encode: %s", err.message);
        // Drops the part of the file written before the error, so a failed encode leaves no
        // truncated PNG in `out`.
        out.clear();
        return false;
    }
    return true;
}

bool Image::encodeJpeg(std::vector<unsigned char>& out, int quality) const {
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(mem);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // Given a null buffer, libjpeg allocates one and replaces it as the data grows. The final
    // address and length are in place after jpeg_finish_compress, so the copy into `out` waits for
    // that, and freeing the buffer falls to us.
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(width_);
    cinfo.image_height = static_cast<JDIMENSION>(height_);
    cinfo.input_components = 4;
    // Four bytes per pixel go in and the fourth is ignored. The input colour space must be set
    // before jpeg_set_defaults, which derives the file's colour space from it.
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantization tables within baseline JPEG's 8-bit range, even at the lowest
    // qualities.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width_) * 4;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&pixels_[stride * cinfo.next_scanline]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    out.assign(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return true;
}

}  // namespace stage
