#include "host/WindowEvents.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/scene/EditBox.h"
#include "host/web/PageTyping.h"

// The page's events, as a phone would send them: the left mouse button is one
// finger and every touch of a touch screen its own finger; Escape (and
// Backspace outside a text box) and the browser's back gesture are the back
// key; the page hidden or shown sends the game to the background and back.
// The browser calls in between frames: events wait here for poll(), which
// hands them to the game in order at the start of the next frame. Text for
// a focused text box comes through the page's own input (PageTyping.h), so
// that a phone shows its keyboard.

namespace salon_host {

namespace {

const char* kCanvas = "#canvas";

enum class Kind { Began, Moved, Ended, Back, Text, Delete, Return };

struct Event {
    Kind kind;
    int id = 0;
    float x = 0, y = 0;  // CSS pixels from the canvas's top left
    std::string text;
};

std::vector<Event> pending;
ScriptHost* visibilityHost = nullptr;
bool mouseDown = false;
// Browser touch identifiers by finger number: a finger gets the lowest number
// free when it lands, as a phone numbers its pointers. The mouse button takes
// a number the same way, so a mouse and a touch screen used at once never
// share a finger.
constexpr int kFingers = 10;
constexpr int kNoTouch = -1;
constexpr long kMouse = -2;
std::array<long, kFingers> fingers;

int fingerFor(long identifier, bool landing) {
    for (int i = 0; i < kFingers; ++i)
        if (fingers[i] == identifier) return i;
    if (!landing) return -1;
    for (int i = 0; i < kFingers; ++i)
        if (fingers[i] == kNoTouch) {
            fingers[i] = identifier;
            return i;
        }
    return -1;
}

// JavaScript of the page's own: clang-format would split its operators.
// clang-format off

// Where the canvas sits in the browser's viewport, for pointer positions
// taken from the whole document (a drag may leave the canvas).
EM_JS(double, canvasLeft, (), {
    var c = Module["canvas"];
    return c ? c.getBoundingClientRect().left : 0;
});
EM_JS(double, canvasTop, (), {
    var c = Module["canvas"];
    return c ? c.getBoundingClientRect().top : 0;
});

// The browser's back gesture leaves the page unless the page keeps an entry
// of its own in the history: each back press takes the entry and counts one
// back key, and the entry is put back for the next press.
EM_JS(void, keepHistoryEntry, (), {
    if (Module["salonBackPresses"] !== undefined) return;
    Module["salonBackPresses"] = 0;
    history.pushState({salon: 1}, "");
    window.addEventListener("popstate", function() {
        Module["salonBackPresses"]++;
        history.pushState({salon: 1}, "");
    });
});
EM_JS(int, takeBackPresses, (), {
    var n = Module["salonBackPresses"] || 0;
    Module["salonBackPresses"] = 0;
    return n;
});

// clang-format on

void push(Kind kind, int id = 0, double x = 0, double y = 0) {
    pending.push_back({kind, id, static_cast<float>(x), static_cast<float>(y), {}});
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    if (e->button != 0) return EM_FALSE;
    const double x = e->clientX - canvasLeft(), y = e->clientY - canvasTop();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !mouseDown) {
        const int finger = fingerFor(kMouse, true);
        if (finger < 0) return EM_TRUE;
        mouseDown = true;
        push(Kind::Began, finger, x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && mouseDown) {
        push(Kind::Moved, fingerFor(kMouse, false), x, y);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && mouseDown) {
        mouseDown = false;
        const int finger = fingerFor(kMouse, false);
        push(Kind::Ended, finger, x, y);
        fingers[finger] = kNoTouch;
        focusTypingInGesture();
    }
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    const bool landing = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    const bool leaving = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        const int finger = fingerFor(t.identifier, landing);
        if (finger < 0) continue;
        const Kind kind = landing ? Kind::Began : leaving ? Kind::Ended : Kind::Moved;
        push(kind, finger, t.targetX, t.targetY);
        if (leaving) fingers[finger] = kNoTouch;
    }
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) focusTypingInGesture();
    // Handled here: the browser then neither scrolls, zooms nor sends the
    // same touch again as a mouse click.
    return EM_TRUE;
}

// An input method's keys (229) belong to the text it composes.
constexpr unsigned long kComposing = 229;

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool typing = stage::EditBox::getFocused() != nullptr;
    // The page's input takes the characters and the deletions itself.
    const bool inPage = typing && typingInPage();
    if (e->keyCode == kComposing) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_KEYPRESS) {
        if (!typing || inPage || e->charCode < 32) return EM_FALSE;
        Event ev{Kind::Text, 0, 0, 0, e->key};
        pending.push_back(ev);
        return EM_TRUE;
    }
    if (e->repeat && !typing) return EM_FALSE;
    if (std::strcmp(e->key, "Backspace") == 0) {
        if (inPage) return EM_FALSE;
        push(typing ? Kind::Delete : Kind::Back);
        return EM_TRUE;
    }
    if (std::strcmp(e->key, "Enter") == 0 && typing) {
        push(Kind::Return);
        return EM_TRUE;
    }
    if (std::strcmp(e->key, "Escape") == 0 || std::strcmp(e->key, "GoBack") == 0 ||
        std::strcmp(e->key, "BrowserBack") == 0) {
        if (!e->repeat) push(Kind::Back);
        return EM_TRUE;
    }
    return EM_FALSE;
}

// Only the page's own visibility counts: a click outside the canvas, or in
// another window, leaves the game playing. Told at once: a hidden page gets
// no frames, and the game must stop its music and keep its state now.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (!visibilityHost) return EM_FALSE;
    if (e->hidden)
        visibilityHost->enterBackground();
    else
        visibilityHost->enterForeground();
    return EM_FALSE;
}

void listen(ScriptHost& host) {
    visibilityHost = &host;
    static bool listening = false;
    if (listening) return;
    listening = true;
    fingers.fill(kNoTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keypress_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    keepHistoryEntry();
}

}  // namespace

bool WindowEvents::poll() {
    listen(host_);
    for (int n = takeBackPresses(); n > 0; --n) push(Kind::Back);
    std::vector<Event> events;
    events.swap(pending);
    for (const Event& e : events) {
        switch (e.kind) {
            case Kind::Began:
                touches_.began(e.id, e.x, e.y);
                break;
            case Kind::Moved:
                touches_.moved(e.id, e.x, e.y);
                break;
            case Kind::Ended:
                touches_.ended(e.id, e.x, e.y);
                break;
            case Kind::Back:
                host_.backKey();
                break;
            case Kind::Text:
                stage::EditBox::typeIntoFocused(e.text);
                break;
            case Kind::Delete:
                stage::EditBox::deleteBackwardInFocused();
                break;
            case Kind::Return:
                stage::EditBox::returnInFocused();
                break;
        }
    }
    followTyping();
    return true;
}

}  // namespace salon_host
