// The bridge to the app's Java side.
//
// The native library records the Java VM when it is loaded (JNI_OnLoad calls
// JniHelper::setJavaVM); from then on any thread can look up Java methods
// and call them through the returned JNIEnv. Without a recorded VM (the
// desktop host) every lookup fails quietly and the caller skips its call.
//
//   JniMethodInfo info;
//   if (JniHelper::getStaticMethodInfo(info, "com/kivora/Whiskerby/Whiskerby",
//                                      "showMore", "()Lcom/kivora/Whiskerby/Whiskerby;")) {
//       info.env->CallStaticObjectMethod(info.classID, info.methodID);
//       info.env->DeleteLocalRef(info.classID);
//   }
//
// Only the function tables of JNIEnv and JavaVM are used, so the engine does
// not link against libjvm.
//
// Thread safety: every function may be called from any thread. A thread the
// helper attached to the VM is detached again when it exits.
#pragma once

#include <jni.h>

#include <string>

namespace engine {

/// A looked-up method. classID is a local reference the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
public:
    /// Records the VM (nullptr forgets it).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    /// The calling thread's JNIEnv, attaching the thread to the VM when it
    /// is not attached yet; nullptr without a VM or when attaching fails.
    static JNIEnv* getEnv();

    /// Looks up the static method methodName with signature on the class
    /// classPath ("com/example/Main"). On success fills info and returns
    /// true. Returns false, leaves info untouched and leaves no Java
    /// exception pending when there is no VM or the class or method is
    /// missing (the last two are logged).
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature);
    /// The same for an instance method.
    static bool getMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                              const char* signature);

    /// A new local Java string of text (modified UTF-8); nullptr without a VM.
    static jstring newStringUTF(const std::string& text);
    /// The text of a Java string; empty for null or without a VM.
    static std::string jstringToString(jstring text);

    /// Logs and clears a pending Java exception; returns whether there was one.
    static bool clearException(JNIEnv* env);

    /// Hears every method lookup (class, method, signature) before it is
    /// tried, found or not: the desktop host and tests see what the game
    /// asks of the Java side. nullptr removes it.
    using LookupObserver = void (*)(const char* classPath, const char* methodName, const char* signature);
    static void setLookupObserver(LookupObserver observer);

private:
    static bool getMethodInfoImpl(JniMethodInfo& info, const char* classPath, const char* methodName,
                                  const char* signature, bool isStatic);
};

}  // namespace engine
