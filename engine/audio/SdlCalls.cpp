// The SDL functions the engine and the host call, each passing the call on to
// the library opened at the first of them (see SdlLibrary.h). Without the
// library each returns what SDL returns when it fails, so that callers say why
// and carry on without a window.
#include <SDL.h>

#include "engine/audio/SdlLibrary.h"

// Defines a C function with SDL's own name and signature. The first call looks the real function
// up and keeps the pointer in a static, which C++ initialises once even when threads race; a
// failed lookup is kept too, so it is not tried again. decltype(&name) takes the pointer's type
// from the declaration in SDL.h, and params must match that declaration or the definition does not
// compile. args brings its own parentheses, so "real args" becomes a call such as real(flags).
#define STAGE_SDL_CALL(type, name, params, args, failed)                                    \
    extern "C" type name params {                                                           \
        static const auto real =                                                            \
            stage::SdlLibrary::find<decltype(&name)>(stage::SdlLibrary::Which::Sdl, #name); \
        if (!real) return failed;                                                           \
        return real args;                                                                   \
    }

// The last argument is what the caller gets when there is no real function: -1 for a status, null
// for a pointer, and 0 from SDL_PollEvent, which means no event is waiting and so ends a polling
// loop. The void functions pass void(), because "return void();" is valid where an empty macro
// argument would be easy to misread.
STAGE_SDL_CALL(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
STAGE_SDL_CALL(void, SDL_QuitSubSystem, (Uint32 flags), (flags), void())
STAGE_SDL_CALL(const char*, SDL_GetError, (void), (),
               stage::SdlLibrary::problem(stage::SdlLibrary::Which::Sdl))
STAGE_SDL_CALL(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
               SDL_FALSE)
STAGE_SDL_CALL(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)
STAGE_SDL_CALL(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode), (file, mode),
               nullptr)
STAGE_SDL_CALL(int, SDL_PollEvent, (SDL_Event * event), (event), 0)

STAGE_SDL_CALL(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect),
               (displayIndex, rect), -1)
STAGE_SDL_CALL(SDL_Window*, SDL_CreateWindow,
               (const char* title, int x, int y, int w, int h, Uint32 flags),
               (title, x, y, w, h, flags), nullptr)
STAGE_SDL_CALL(void, SDL_DestroyWindow, (SDL_Window * window), (window), void())
STAGE_SDL_CALL(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h),
               void())

STAGE_SDL_CALL(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
STAGE_SDL_CALL(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
STAGE_SDL_CALL(void, SDL_GL_DeleteContext, (SDL_GLContext context), (context), void())
STAGE_SDL_CALL(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
               (window, context), -1)
STAGE_SDL_CALL(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
STAGE_SDL_CALL(void*, SDL_GL_GetProcAddress, (const char* proc), (proc), nullptr)
STAGE_SDL_CALL(void, SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h), (window, w, h),
               void())
STAGE_SDL_CALL(void, SDL_GL_SwapWindow, (SDL_Window * window), (window), void())
