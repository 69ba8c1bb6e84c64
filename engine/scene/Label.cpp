/*
 * Keeps a sprite's texture in step with a string and its style. Creation and the setters store
 * their value and end in refresh(), which rasterises the text and replaces both the texture and
 * its rectangle. The setters return early on an unchanged value, since a refresh makes a new
 * texture.
 */
#include "engine/scene/Label.h"

namespace stage {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlign::Center, TextVAlign::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    return createAutoreleased<Label>(text, fontName, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init(const std::string& text, const std::string& fontName, float fontSize,
                 const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign) {
    // The sprite starts without a texture; refresh() supplies one once the text and style are in
    // place.
    if (!Sprite::initWithTexture(nullptr, Rect())) return false;
    text_ = text;
    style_.fontName = fontName;
    // A size of zero or less becomes 1 here, whereas setFontSize() ignores such a value and keeps
    // the old one.
    style_.fontSize = fontSize > 0 ? fontSize : 1;
    style_.dimensions = dimensions;
    style_.hAlign = hAlign;
    style_.vAlign = vAlign;
    refresh();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setFontName(const std::string& name) {
    if (name == style_.fontName) return;
    style_.fontName = name;
    refresh();
}

void Label::setFontSize(float size) {
    if (size <= 0 || size == style_.fontSize) return;
    style_.fontSize = size;
    refresh();
}

void Label::setDimensions(const Size& box) {
    if (box == style_.dimensions) return;
    style_.dimensions = box;
    refresh();
}

void Label::setHorizontalAlignment(TextHAlign a) {
    if (a == style_.hAlign) return;
    style_.hAlign = a;
    refresh();
}

void Label::setVerticalAlignment(TextVAlign a) {
    if (a == style_.vAlign) return;
    style_.vAlign = a;
    refresh();
}

void Label::refresh() {
    TextBitmap bmp;
    // Empty text skips the rasteriser and leaves the bitmap without pixels, which leads into the
    // branch below.
    if (!text_.empty()) bmp = FontRasterizer::getInstance()->rasterize(text_, style_);
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.pixels.empty()) {
        setTexture(nullptr);
        // An empty label still keeps its box, so layouts around it hold.
        setTextureRect(Rect(Point(), style_.dimensions));
        return;
    }
    auto* tex = new Texture2D();
    bool ok = tex->initWithData(bmp.pixels.data(), bmp.width, bmp.height);
    // The sprite must take its own reference here, as the release that follows gives up the one
    // from new. If the upload failed, that release frees the unused texture.
    setTexture(ok ? tex : nullptr);
    tex->release();
    setTextureRect(ok ? Rect(0, 0, static_cast<float>(bmp.width), static_cast<float>(bmp.height))
                      : Rect());
}

}  // namespace stage
