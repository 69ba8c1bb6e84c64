#pragma once

#include <string>

#include "engine/scene/MenuItemLabel.h"

namespace stage {

class Label;

// A menu item showing a text label in a font name and size; both default to
// process-wide settings that apply to items made afterwards.
class MenuItemFont : public MenuItemLabel {
public:
    static MenuItemFont* create(const std::string& text, Callback callback = {});
    MenuItemFont() = default;
    bool init(const std::string& text, Callback callback);
    using MenuItemLabel::init;

    static void setDefaultFontName(const std::string& name);
    static const std::string& getDefaultFontName();
    static void setDefaultFontSize(float size);
    static float getDefaultFontSize();

    // Change this item's font and keep the item's size in step with the text.
    void setFontName(const std::string& name);
    void setFontSize(float size);
    Label* getTextLabel() const;

private:
    void fitToLabel();
};

}  // namespace stage
