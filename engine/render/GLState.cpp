/*
 * Remembers the last program, texture and blend factors requested and calls GL only when a request
 * differs. The flush functions pass a name to the installed hook, and do nothing while there is
 * none.
 */
#include "engine/render/GLState.h"

#include <GLES2/gl2.h>

namespace stage::glstate {

namespace {
// ~0u means unknown: the next request always reaches GL.
constexpr unsigned kUnknown = ~0u;
unsigned gProgram = kUnknown;
unsigned gTexture = kUnknown;
unsigned gBlendSrc = kUnknown;
unsigned gBlendDst = kUnknown;
FlushHook gFlush = nullptr;
}  // namespace

void useProgram(unsigned program) {
    if (program == gProgram) return;
    gProgram = program;
    glUseProgram(program);
}

void bindTexture2D(unsigned texture) {
    if (texture == gTexture) return;
    gTexture = texture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
}

void blendFunc(unsigned src, unsigned dst) {
    if (src == gBlendSrc && dst == gBlendDst) return;
    gBlendSrc = src;
    gBlendDst = dst;
    glBlendFunc(src, dst);
}

void forgetProgram(unsigned program) {
    if (program == gProgram) gProgram = kUnknown;
}

void forgetTexture(unsigned texture) {
    // If texture 7 is deleted and its name reused, a stale 7 here would make bindTexture2D(7)
    // return without binding.
    if (texture == gTexture) gTexture = kUnknown;
}

void invalidate() {
    gProgram = gTexture = gBlendSrc = gBlendDst = kUnknown;
}

void setFlushHook(FlushHook hook) {
    gFlush = hook;
}

void flushDrawsUsingTexture(unsigned texture) {
    // Name 0 stops here, because the hook takes two zeros as a request to draw everything held.
    if (gFlush && texture) gFlush(texture, 0);
}

void flushDrawsUsingProgram(unsigned program) {
    if (gFlush && program) gFlush(0, program);
}

void flushDraws() {
    if (gFlush) gFlush(0, 0);
}

}  // namespace stage::glstate
