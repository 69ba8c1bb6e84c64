#pragma once

namespace stage {

// Shadows the few GL bindings the engine changes often (program, texture on
// unit 0, blend factors) so repeated draws skip redundant calls. Everything in
// the engine binds through here; code that calls GL directly calls invalidate().
namespace glstate {

void useProgram(unsigned program);
void bindTexture2D(unsigned texture);
void blendFunc(unsigned src, unsigned dst);
// Called when a deleted object's name may be reused.
void forgetProgram(unsigned program);
void forgetTexture(unsigned texture);
// Forgets everything (after a context change or foreign GL code).
void invalidate();

}  // namespace glstate
}  // namespace stage
