#pragma once

#include <jni.h>

#include "engine/platform/HostMethods.h"

namespace stage {

// The host-method channel of a build loaded by a real VM: a request looks the
// static method up by class, name and signature and calls it through the
// native interface. Signatures of ints, booleans and strings are understood;
// a method the VM does not have makes the request a no-op.
class JniHostChannel : public HostChannel {
public:
    // Routes HostMethods::call through the VM (call from JNI_OnLoad).
    static void install(JavaVM* vm);
    static JavaVM* vm();
    // The calling thread's environment, attaching the thread when it is not yet.
    static JNIEnv* env();
    // Detaches the calling thread if this channel attached it.
    static void detachCurrentThread();

    std::optional<HostValue> callStatic(const std::string& hostClass, const std::string& method,
                                        const std::string& signature,
                                        const HostArgs& args) override;
};

}  // namespace stage
