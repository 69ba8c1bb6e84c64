// The entry points as the desktop host calls them. Only these two functions
// live here: a build for a real VM brings its own.
#include "game/bridge/NativeEntryPoints.h"

#include "game/bridge/ZKUtils.h"

extern "C" {

JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* /*env*/, jclass /*cls*/, jint tag,
                                                         jstring value, jint action) {
    ZKUtils::receiveHostAnswer(tag, stage::NativeEnv::chars(value), action);
}

JNIEXPORT jstring JNICALL Java_zk_utils_ZKUtils_javaActionRetString(JNIEnv* env, jclass /*cls*/,
                                                                    jint code) {
    if (!env) return nullptr;
    return env->newString(ZKUtils::answerHostQuestion(code));
}
}
