#pragma once

namespace stage {

// Shadows the few GL bindings the engine changes often (program, texture on
// unit 0, blend factors) so repeated draws skip redundant calls. Everything in
// the engine binds through here; code that calls GL directly calls invalidate().
namespace glstate {

void useProgram(unsigned program);
void bindTexture2D(unsigned texture);
// {GL_ONE, GL_ZERO} switches blending off; anything else switches it on.
void blendFunc(unsigned src, unsigned dst);
// Called when a deleted object's name may be reused.
void forgetProgram(unsigned program);
void forgetTexture(unsigned texture);
// Forgets everything (after a context change or foreign GL code).
void invalidate();

// The renderer holds quads back to send runs of them in one draw. Before a
// GL object those quads may use changes under them (a texture's pixels,
// filter or life, a program's uniforms or life) or pixels are read back, the
// code changing it calls one of these, and the held quads are drawn first.
// Names are GL names; 0 asks for everything held to be drawn.
using FlushHook = void (*)(unsigned texture, unsigned program);
void setFlushHook(FlushHook hook);
void flushDrawsUsingTexture(unsigned texture);
void flushDrawsUsingProgram(unsigned program);
void flushDraws();

}  // namespace glstate
}  // namespace stage
