// The entry points as a real VM calls them: the native methods of the host
// class zk.utils.ZKUtils.
#include "game/bridge/NativeEntryPoints.h"
#include "game/bridge/ZKUtils.h"

extern "C" {

JNIEXPORT void JNICALL Java_zk_utils_ZKUtils_cppcallback(JNIEnv* env, jclass /*cls*/, jint tag,
                                                         jstring value, jint action) {
    const char* chars = value ? env->GetStringUTFChars(value, nullptr) : nullptr;
    ZKUtils::receiveHostAnswer(tag, chars, action);
    if (chars) env->ReleaseStringUTFChars(value, chars);
}

JNIEXPORT jstring JNICALL Java_zk_utils_ZKUtils_javaActionRetString(JNIEnv* env, jclass /*cls*/,
                                                                    jint code) {
    return env->NewStringUTF(ZKUtils::answerHostQuestion(code).c_str());
}
}
