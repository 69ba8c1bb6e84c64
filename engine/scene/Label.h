#pragma once

#include <string>

#include "engine/render/FontRasterizer.h"
#include "engine/scene/Sprite.h"

namespace stage {

// A line or block of text drawn as a sprite over a texture the font
// rasteriser makes. The font name is a file under the resource search paths
// (e.g. "ec.ttf") or a fontconfig name ("Helvetica"); characters the font
// lacks come from a font that has them. Lines break at '\n' and, when the
// dimensions give a width, at the box's edge. The text is white, tinted by
// the node's colour; the content size is the text's size, or the dimensions
// when given. Changing any property redraws the texture at once.
class Label : public Sprite {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlign hAlign,
                         TextVAlign vAlign = TextVAlign::Top);
    Label() = default;
    bool init(const std::string& text, const std::string& fontName, float fontSize,
              const Size& dimensions, TextHAlign hAlign, TextVAlign vAlign);
    using Sprite::init;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return style_.fontName; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setDimensions(const Size& box);
    const Size& getDimensions() const { return style_.dimensions; }
    void setHorizontalAlignment(TextHAlign a);
    TextHAlign getHorizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(TextVAlign a);
    TextVAlign getVerticalAlignment() const { return style_.vAlign; }

private:
    void refresh();

    std::string text_;
    TextStyle style_;
};

}  // namespace stage
