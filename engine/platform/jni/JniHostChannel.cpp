/*
 * Carries the game's host calls into a Java VM through JNI. install() stores the VM and makes this
 * the channel of HostMethods; callStatic() then gets the thread's environment, parses the
 * signature, finds the class and method, converts the arguments, calls, and converts the answer
 * back. A call that cannot be made gives no value, while a method that throws gives the null
 * value. Threads attached on the way stay attached until detachCurrentThread().
 */
#include "engine/platform/jni/JniHostChannel.h"

#include <vector>

#include "engine/base/Log.h"

namespace stage {

namespace {

JavaVM* g_vm = nullptr;
// Set only on threads that env() attached, so detachCurrentThread() leaves alone those that the VM
// or other code attached.
thread_local bool t_attachedHere = false;

// One parameter or the return type of a signature: 'I', 'Z', 'V' or 'S' (a
// string); 0 for anything else.
char typeAt(const std::string& sig, size_t& i) {
    if (i >= sig.size()) return 0;
    char c = sig[i++];
    if (c == 'I' || c == 'Z' || c == 'V') return c;
    static const std::string kString = "Ljava/lang/String;";
    if (c == 'L' && sig.compare(i - 1, kString.size(), kString) == 0) {
        // The 'L' has already been stepped over, so one less than the name's length moves to the
        // character after ';'.
        i += kString.size() - 1;
        return 'S';
    }
    return 0;
}

// The parameter kinds and the return kind; false for a signature we cannot call.
bool parseSignature(const std::string& sig, std::string& params, char& result) {
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        char t = typeAt(sig, i);
        if (!t || t == 'V') return false;
        params += t;
    }
    if (i >= sig.size()) return false;
    ++i;
    result = typeAt(sig, i);
    return result != 0 && i == sig.size();
}

// Uses up the reference: the text is copied out and s is deleted, so the caller must not touch it
// again.
std::optional<std::string> takeString(JNIEnv* env, jstring s) {
    if (!s) return std::nullopt;
    const char* chars = env->GetStringUTFChars(s, nullptr);
    std::optional<std::string> text;
    if (chars) text = std::string(chars);
    if (chars) env->ReleaseStringUTFChars(s, chars);
    env->DeleteLocalRef(s);
    return text;
}

// A Java exception thrown by the host's method must not travel on into the game.
bool clearedException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();
    env->ExceptionClear();
    log("JniHostChannel: %s threw", what.c_str());
    return true;
}

}  // namespace

void JniHostChannel::install(JavaVM* vm) {
    static JniHostChannel channel;
    // Set before the channel is switched on, so the first call routed here already finds the VM.
    g_vm = vm;
    HostMethods::setChannel(vm ? &channel : nullptr);
}

JavaVM* JniHostChannel::vm() {
    return g_vm;
}

JNIEnv* JniHostChannel::env() {
    if (!g_vm) return nullptr;
    JNIEnv* env = nullptr;
    if (g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // As a daemon, so that a thread still attached does not hold up the VM's shutdown.
    if (g_vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
        return nullptr;
    t_attachedHere = true;
    return env;
}

void JniHostChannel::detachCurrentThread() {
    if (!g_vm || !t_attachedHere) return;
    // Makes this thread's JNIEnv pointer invalid; a later env() attaches the thread again.
    g_vm->DetachCurrentThread();
    t_attachedHere = false;
}

std::optional<HostValue> JniHostChannel::callStatic(const std::string& hostClass,
                                                    const std::string& method,
                                                    const std::string& signature,
                                                    const HostArgs& args) {
    std::string params;
    char result = 0;
    JNIEnv* e = env();
    // One letter per parameter, so the two sizes can be compared directly. JNI itself does not
    // check the count.
    if (!e || !parseSignature(signature, params, result) || params.size() != args.size())
        return std::nullopt;
    jclass cls = e->FindClass(hostClass.c_str());
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and it must be cleared before further
        // JNI calls.
        e->ExceptionClear();
        return std::nullopt;
    }
    jmethodID id = e->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        e->ExceptionClear();
        e->DeleteLocalRef(cls);
        return std::nullopt;
    }
    std::vector<jvalue> values(args.size());
    std::vector<jstring> strings;
    for (size_t i = 0; i < args.size(); ++i) {
        // The signature, not the value, decides the conversion: a text given for 'I' goes as 0,
        // and any int but 0 is true for 'Z'.
        if (params[i] == 'I') values[i].i = args[i].asInt();
        if (params[i] == 'Z') values[i].z = args[i].asInt() != 0;
        if (params[i] == 'S') {
            values[i].l = args[i].isNull() ? nullptr : e->NewStringUTF(args[i].asText().c_str());
            strings.push_back(static_cast<jstring>(values[i].l));
        }
    }
    HostValue answer;
    if (result == 'V') {
        e->CallStaticVoidMethodA(cls, id, values.data());
    } else if (result == 'I') {
        answer = HostValue(static_cast<int>(e->CallStaticIntMethodA(cls, id, values.data())));
    } else if (result == 'Z') {
        answer = HostValue(e->CallStaticBooleanMethodA(cls, id, values.data()) ? 1 : 0);
    } else {
        auto s = static_cast<jstring>(e->CallStaticObjectMethodA(cls, id, values.data()));
        // After a throw the returned reference means nothing, and reading a string with an
        // exception pending is not allowed.
        if (!e->ExceptionCheck()) {
            std::optional<std::string> text = takeString(e, s);
            if (text) answer = HostValue(*text);
        }
    }
    // Also catches an exception raised while the answer's text was being read.
    if (clearedException(e, method)) answer = HostValue();
    // Local references are freed by hand, since a native thread has no return to Java that would
    // free them and they would pile up call after call.
    for (jstring s : strings)
        if (s) e->DeleteLocalRef(s);
    e->DeleteLocalRef(cls);
    return answer;
}

}  // namespace stage
