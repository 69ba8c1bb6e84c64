/*
 * Lets the user type into a box on screen by keeping one shared pointer to the box that has the
 * focus. Touches move that pointer, and the static entry points forward typed text, backspace and
 * return to whichever box it names. Edits go through changed(), which rebuilds the label and then
 * tells the delegate, while the code-side setters rebuild the label without a notification.
 */
#include "engine/scene/EditBox.h"

#include "engine/core/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBoxVisuals.h"
#include "engine/scene/TextEditing.h"

namespace stage {

namespace {
// Not an owning reference, so a box has to clear it before it goes away.
EditBox*& focusedBox() {
    static EditBox* box = nullptr;
    return box;
}
}  // namespace

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // Drops the pointer directly instead of calling unfocus(), so the delegate hears nothing from
    // a box being destroyed.
    if (focusedBox() == this) focusedBox() = nullptr;
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundPicture) {
    return createAutoreleased<EditBox>(size, backgroundPicture);
}

bool EditBox::init(const Size& size, const std::string& backgroundPicture) {
    if (!Layer::init()) return false;
    // Layer::init() ignores the anchor and takes the canvas size; both are overridden here. The
    // size must be set before refreshLabel(), which derives the font size from it.
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(size);
    background_ = createEditBoxBackground(backgroundPicture, size);
    if (background_) addChild(background_, -1);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    refreshLabel();
    return true;
}

void EditBox::setText(const std::string& utf8) {
    std::string t = maxLength_ > 0 ? utf8Prefix(utf8, static_cast<size_t>(maxLength_)) : utf8;
    if (t == text_) return;
    text_ = std::move(t);
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& utf8) {
    placeholder_ = utf8;
    refreshLabel();
}

void EditBox::setMaxLength(int n) {
    maxLength_ = n;
    // Passing the current text back through setText() does the cut: "hello" with a new limit of 3
    // becomes "hel". The delegate is not told.
    if (maxLength_ > 0 && utf8Length(text_) > static_cast<size_t>(maxLength_)) setText(text_);
}

void EditBox::setFont(const std::string& name, float size) {
    fontName_ = name;
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& c) {
    fontColor_ = c;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& c) {
    placeholderColor_ = c;
    refreshLabel();
}

EditBox* EditBox::getFocused() {
    return focusedBox();
}

void EditBox::focus() {
    if (isFocused()) return;
    if (EditBox* other = focusedBox()) other->unfocus();
    // The pointer moves before the label is rebuilt, because refreshLabel() asks isFocused() to
    // decide on the cursor. unfocus() keeps the same order to remove it.
    focusedBox() = this;
    refreshLabel();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::unfocus() {
    if (!isFocused()) return;
    focusedBox() = nullptr;
    refreshLabel();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

bool EditBox::accepts(const std::string& cp) const {
    // Unsigned, because the lead byte of a multi-byte character is 0x80 or more and would fail the
    // 0x20 tests as a negative char.
    unsigned char c = static_cast<unsigned char>(cp[0]);
    bool digit = cp.size() == 1 && c >= '0' && c <= '9';
    switch (mode_) {
        case EditBoxInputMode::Numeric:
        case EditBoxInputMode::PhoneNumber:
            return digit;
        case EditBoxInputMode::Decimal:
            return digit || (cp == "." && text_.find('.') == std::string::npos);
        case EditBoxInputMode::Any:
            return c >= 0x20 || c == '\n';
        default:
            return c >= 0x20;
    }
}

// Refused characters are skipped rather than ending the insertion, and each accepted one counts
// for the next check. In Decimal mode "1.2.3" typed into an empty box gives "1.23"; with a limit
// of 3, "cde" typed after "ab" gives "abc".
bool EditBox::insertText(const std::string& utf8) {
    bool any = false;
    for (const std::string& cp : utf8CodePoints(utf8)) {
        if (maxLength_ > 0 && utf8Length(text_) >= static_cast<size_t>(maxLength_)) break;
        if (!accepts(cp)) continue;
        text_ += cp;
        any = true;
    }
    if (any) changed();
    return any;
}

void EditBox::deleteBackward() {
    if (text_.empty()) return;
    text_ = utf8DropLast(text_);
    changed();
}

void EditBox::returnKey() {
    // The delegate may release the box in its callback, so this reference keeps it alive for
    // unfocus().
    RefPtr<EditBox> keep(this);
    if (delegate_) delegate_->editBoxReturn(this);
    unfocus();
}

void EditBox::changed() {
    refreshLabel();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

bool EditBox::typeIntoFocused(const std::string& utf8) {
    EditBox* box = focusedBox();
    return box && box->insertText(utf8);
}

void EditBox::deleteBackwardInFocused() {
    if (EditBox* box = focusedBox()) box->deleteBackward();
}

void EditBox::returnInFocused() {
    if (EditBox* box = focusedBox()) box->returnKey();
}

void EditBox::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(),
                                                                       isSwallowsTouches());
}

bool EditBox::containsWorld(Point world) const {
    // A hidden ancestor hides the box too, so the whole parent chain must be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Point p = convertToNodeSpace(world);
    return Rect(0, 0, contentSize_.width, contentSize_.height).containsPoint(p);
}

bool EditBox::touchBegan(Touch* touch) {
    if (containsWorld(touch->getLocation())) return true;
    unfocus();  // a touch elsewhere ends the editing, and goes on to others
    return false;
}

void EditBox::touchEnded(Touch* touch) {
    // Focus comes on release, and only if the finger is still over the box.
    if (containsWorld(touch->getLocation())) focus();
}

void EditBox::onExit() {
    // Without this a box off the tree would go on receiving typed text.
    unfocus();
    Layer::onExit();
}

// Rebuilds the label from scratch. An empty focused box shows just the "|" cursor, in the
// placeholder colour, and an unset font size becomes half the height, so 30 for a box 60 high.
void EditBox::refreshLabel() {
    if (label_) {
        removeChild(label_, true);
        label_ = nullptr;
    }
    bool empty = text_.empty();
    EditBoxTextStyle style{fontName_, fontSize_ > 0 ? fontSize_ : contentSize_.height * 0.5f,
                           empty ? placeholderColor_ : fontColor_};
    std::string shown = empty ? placeholder_ : text_;
    if (isFocused()) shown = (empty ? std::string() : text_) + "|";
    label_ = createEditBoxLabel(shown, style, contentSize_);
    if (label_) addChild(label_, 1);
}

}  // namespace stage
