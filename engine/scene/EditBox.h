#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Layer.h"

namespace stage {

class EditBox;

struct EditBoxDelegate {
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxReturn(EditBox*) {}
};

// What the box accepts when typed into. Numeric and PhoneNumber take digits
// only (a digit keypad); Decimal digits and one point; SingleLine anything but
// line breaks; Any also line breaks. Email and Url behave as SingleLine.
enum class EditBoxInputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };

// A one-line text input box of a given size over a nine-slice background
// picture, showing its text or, while empty, its placeholder. A tap on it gives
// it the focus; one box at a time is focused and the host types into that one
// (typeIntoFocused, deleteBackwardInFocused, returnInFocused). A touch that
// begins elsewhere takes the focus away. Anchored at its centre.
class EditBox : public Layer {
public:
    static EditBox* create(const Size& size, const std::string& backgroundPicture);
    bool init(const Size& size, const std::string& backgroundPicture);
    bool init() override { return init(Size{200, 60}, ""); }
    EditBox();
    ~EditBox() override;

    // Text set in code is cut to the maximum length but not filtered.
    void setText(const std::string& utf8);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& utf8);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setInputMode(EditBoxInputMode mode) { mode_ = mode; }
    EditBoxInputMode getInputMode() const { return mode_; }
    // Characters (not bytes); 0 or less means no limit.
    void setMaxLength(int n);
    int getMaxLength() const { return maxLength_; }
    void setFont(const std::string& name, float size);
    void setFontColor(const Color3B& c);
    void setPlaceholderFontColor(const Color3B& c);
    void setDelegate(EditBoxDelegate* d) { delegate_ = d; }

    // --- focus and typing ---------------------------------------------------------
    static EditBox* getFocused();
    void focus();
    void unfocus();
    bool isFocused() const { return getFocused() == this; }
    // Appends what the input mode and the length allow; true when the text changed.
    bool insertText(const std::string& utf8);
    void deleteBackward();
    // The return key: tells the delegate and gives up the focus.
    void returnKey();
    static bool typeIntoFocused(const std::string& utf8);
    static void deleteBackwardInFocused();
    static void returnInFocused();

    void registerWithTouchDispatcher() override;
    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void onExit() override;

private:
    bool accepts(const std::string& codePoint) const;
    bool containsWorld(Point world) const;
    void refreshLabel();
    void changed();

    std::string text_;
    std::string placeholder_;
    EditBoxInputMode mode_ = EditBoxInputMode::SingleLine;
    int maxLength_ = 0;
    std::string fontName_;
    float fontSize_ = 0;  // 0: from the box height
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{180, 180, 180};
    EditBoxDelegate* delegate_ = nullptr;
    Node* background_ = nullptr;  // children
    Node* label_ = nullptr;
};

}  // namespace stage
