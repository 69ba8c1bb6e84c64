#pragma once

// The host's classes and static methods the bridge calls, as the host
// registers them (class, method name, signature).
namespace host_names {

inline constexpr const char* kUtilsClass = "zk/utils/ZKUtils";
inline constexpr const char* kActionVoid = "cpp_actionvoid";
inline constexpr const char* kActionVoidSig = "(ILjava/lang/String;)V";
inline constexpr const char* kActionVoidCallback = "cpp_actionvoid_callback";
inline constexpr const char* kActionVoidCallbackSig = "(IILjava/lang/String;)V";
inline constexpr const char* kActionRetString = "cpp_action_retstring";
inline constexpr const char* kActionRetStringSig = "(ILjava/lang/String;)Ljava/lang/String;";

inline constexpr const char* kActivityClass = "com/vemlo/BaseActivity";
inline constexpr const char* kShotTempPath = "getShotTempPath";
inline constexpr const char* kShotTempPathSig = "()Ljava/lang/String;";

}  // namespace host_names
