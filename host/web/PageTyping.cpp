#include "host/web/PageTyping.h"

#include <emscripten.h>

#include "engine/scene/EditBox.h"

namespace salon_host {

namespace {

using stage::EditBox;
using stage::EditBoxInputMode;

// JavaScript of the page's own: clang-format would split its operators.
// clang-format off

// The input, made once beside the canvas. A phone's keyboard edits it as it
// likes (a word at once, a correction, a deletion); each change is compared
// with what the input held before and sent on as deletions from the end and
// characters added, one at a time, which is all a box takes. Text being
// composed (an input method) is sent once it is committed.
EM_JS(void, makeTypingInput, (), {
    if (Module["salonTyping"]) return;
    var input = document.createElement("input");
    input.id = "salon-text";
    input.type = "text";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("enterkeyhint", "done");
    input.setAttribute("aria-label", "Text");
    input.tabIndex = -1;
    input.style.cssText = "position:absolute;left:0;top:0;width:1px;height:1px;margin:0;" +
        "padding:0;border:0;opacity:0;font-size:16px;pointer-events:none;";
    var t = {input: input, mirror: "", queue: [], composing: false};
    Module["salonTyping"] = t;
    var parent = Module["canvas"] && Module["canvas"].parentNode || document.body;
    parent.appendChild(input);
    var changed = function() {
        var was = Array.from(t.mirror), now = Array.from(input.value), same = 0;
        while (same < was.length && same < now.length && was[same] === now[same]) ++same;
        for (var i = same; i < was.length; ++i) t.queue.push({kind: 2});
        for (var j = same; j < now.length; ++j) t.queue.push({kind: 1, text: now[j]});
        t.mirror = input.value;
    };
    input.addEventListener("compositionstart", function() { t.composing = true; });
    input.addEventListener("compositionend", function() { t.composing = false; changed(); });
    input.addEventListener("input", function(e) { if (!e.isComposing && !t.composing) changed(); });
});

// The next thing typed: 0 nothing, 1 a character (into `text`), 2 a deletion.
EM_JS(int, nextTyped, (char* text, int size), {
    var t = Module["salonTyping"];
    var next = t && t.queue.shift();
    if (!next) return 0;
    if (next.kind === 1) stringToUTF8(next.text, text, size);
    return next.kind;
});

EM_JS(void, focusTypingInput, (const char* mode), {
    var t = Module["salonTyping"];
    if (!t) return;
    t.input.setAttribute("inputmode", UTF8ToString(mode));
    if (document.activeElement !== t.input) t.input.focus({preventScroll: true});
});

EM_JS(void, blurTypingInput, (), {
    var t = Module["salonTyping"];
    if (t && document.activeElement === t.input) t.input.blur();
});

// The box's text, which its rules may have cut, shown in the input.
EM_JS(void, showTyped, (const char* text), {
    var t = Module["salonTyping"];
    if (!t || t.composing) return;
    var now = UTF8ToString(text);
    if (t.input.value === now && t.mirror === now) return;
    t.input.value = t.mirror = now;
    t.input.setSelectionRange(now.length, now.length);
});

EM_JS(int, typingInputFocused, (), {
    var t = Module["salonTyping"];
    return t && document.activeElement === t.input ? 1 : 0;
});

// clang-format on

// What a phone's keyboard shows for the box.
const char* inputMode(EditBoxInputMode mode) {
    switch (mode) {
        case EditBoxInputMode::Numeric:
            return "numeric";
        case EditBoxInputMode::PhoneNumber:
            return "tel";
        case EditBoxInputMode::Decimal:
            return "decimal";
        case EditBoxInputMode::EmailAddress:
            return "email";
        case EditBoxInputMode::Url:
            return "url";
        default:
            return "text";
    }
}

EditBox* typingInto = nullptr;  // the box the input was last focused for

}  // namespace

void followTyping() {
    makeTypingInput();
    char text[16];
    for (int kind; (kind = nextTyped(text, sizeof text)) != 0;) {
        if (kind == 1)
            EditBox::typeIntoFocused(text);
        else
            EditBox::deleteBackwardInFocused();
    }
    EditBox* box = EditBox::getFocused();
    if (box != typingInto) {
        typingInto = box;
        if (box) {
            showTyped(box->getText().c_str());
            focusTypingInput(inputMode(box->getInputMode()));
        } else {
            blurTypingInput();
        }
    }
    if (box) showTyped(box->getText().c_str());
}

void focusTypingInGesture() {
    if (EditBox* box = EditBox::getFocused()) focusTypingInput(inputMode(box->getInputMode()));
}

bool typingInPage() {
    return typingInputFocused() != 0;
}

}  // namespace salon_host
