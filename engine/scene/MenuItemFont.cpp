/*
 * Builds a text label from the current defaults and hands it to the label item, which takes the
 * label's size only at that moment. Later font changes can resize the text, so each setter copies
 * the new size onto the item. If the label cannot be made, init fails.
 */
#include "engine/scene/MenuItemFont.h"

#include "engine/scene/Label.h"

namespace stage {

namespace {
std::string& defaultFontName() {
    static std::string name = "Helvetica";
    return name;
}
float& defaultFontSize() {
    static float size = 32;
    return size;
}
}  // namespace

MenuItemFont* MenuItemFont::create(const std::string& text, Callback callback) {
    return createAutoreleased<MenuItemFont>(text, std::move(callback));
}

bool MenuItemFont::init(const std::string& text, Callback callback) {
    Label* label = Label::create(text, defaultFontName(), defaultFontSize());
    return label && MenuItemLabel::init(label, std::move(callback));
}

void MenuItemFont::setDefaultFontName(const std::string& name) {
    defaultFontName() = name;
}
const std::string& MenuItemFont::getDefaultFontName() {
    return defaultFontName();
}
// Zero, negative and NaN sizes are ignored and the earlier default stays.
void MenuItemFont::setDefaultFontSize(float size) {
    if (size > 0) defaultFontSize() = size;
}
float MenuItemFont::getDefaultFontSize() {
    return defaultFontSize();
}

// Null when setLabel() has put in a node that is not a Label; the font setters then do nothing.
Label* MenuItemFont::getTextLabel() const {
    return dynamic_cast<Label*>(getLabel());
}

void MenuItemFont::setFontName(const std::string& name) {
    if (Label* l = getTextLabel()) {
        l->setFontName(name);
        fitToLabel();
    }
}

void MenuItemFont::setFontSize(float size) {
    if (Label* l = getTextLabel()) {
        l->setFontSize(size);
        fitToLabel();
    }
}

void MenuItemFont::fitToLabel() {
    if (Label* l = getTextLabel()) setContentSize(l->getContentSize());
}

}  // namespace stage
