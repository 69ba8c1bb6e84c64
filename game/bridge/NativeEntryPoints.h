#pragma once

// The two functions the host calls into the game, with C linkage and the names
// the platform's naming rule gives them for the host class "zk/utils/ZKUtils".

#ifdef SALON_REAL_JNI
#include <jni.h>
#else
#include "engine/platform/NativeInterface.h"
#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
#endif

extern "C" {
// The host's answer to an earlier request, or an event of its own. Any thread.
JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* env, jclass cls, jint tag,
                                                         jstring value, jint action);
// The host asks the game a question. Any thread.
JNIEXPORT jstring JNICALL Java_zk_utils_ZKUtils_javaActionRetString(JNIEnv* env, jclass cls,
                                                                    jint code);
}
