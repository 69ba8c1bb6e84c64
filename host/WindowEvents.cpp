/*
 * Empties SDL's event queue on each poll() and passes events to the touch converter, the focused
 * text box or the host. mouseDown_ outlives a single poll, so that a press, its drags and its
 * release make one touch of finger 0 even when they arrive frames apart.
 */
#include "host/WindowEvents.h"

#include <SDL2/SDL.h>

#include "engine/scene/EditBox.h"

namespace salon_host {

namespace {

// Keys that edit the focused text box instead of reaching the game.
bool typingKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_BACKSPACE:
            stage::EditBox::deleteBackwardInFocused();
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            stage::EditBox::returnInFocused();
            return true;
        default:
            return false;
    }
}

// Backspace is also in typingKey(), which poll() asks first while a text box has the focus: there
// it deletes, elsewhere it goes back.
bool backKey(SDL_Keycode key) {
    return key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK;
}

}  // namespace

bool WindowEvents::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Events queued behind the quit stay unread.
                return false;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    touches_.began(0, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                // Motion without a press is hovering, which a finger cannot do.
                if (mouseDown_) touches_.moved(0, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    touches_.ended(0, e.button.x, e.button.y);
                }
                break;
            case SDL_TEXTINPUT:
                stage::EditBox::typeIntoFocused(e.text.text);
                break;
            case SDL_KEYDOWN:
                // Repeats are let through here, so a held Backspace keeps deleting, while a held
                // back key counts once. Escape goes back even with a box focused.
                if (stage::EditBox::getFocused() && typingKey(e.key.keysym.sym)) break;
                if (!e.key.repeat && backKey(e.key.keysym.sym)) host_.backKey();
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    host_.enterBackground();
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                         e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    host_.enterForeground();
                break;
            default:
                break;
        }
    }
    return true;
}

}  // namespace salon_host
