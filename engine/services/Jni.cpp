/*
 * Looks up Java methods and converts strings for native callers, attaching the calling thread to
 * the VM when needed. The VM pointer is one atomic that setJavaVM() writes and getEnv() reads;
 * lookups and conversions take their JNIEnv from getEnv() and give up when it is null. When a
 * lookup or conversion fails inside Java, the pending exception is cleared before returning,
 * because most JNI calls are not allowed while one is pending.
 */
#include "engine/services/Jni.h"

#include <atomic>

#include "engine/base/Log.h"

namespace engine {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};

// Detaches the thread at its exit when we were the ones who attached it; a
// thread that dies attached keeps the VM from shutting down.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        // The comparison skips the detach when the VM has been forgotten or replaced since this
        // thread attached, so a stale pointer is not called.
        if (vm && vm == g_vm.load()) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread t_attached;

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) { g_vm = vm; }

JavaVM* JniHelper::getJavaVM() { return g_vm; }

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm;
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        log("JNI: cannot get the environment (%d)", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("JNI: cannot attach the thread to the VM");
        return nullptr;
    }
    // Reached only when the attach happened here. A thread that was attached already returned at
    // JNI_OK and stays unmarked, as detaching it is not our business.
    t_attached.vm = vm;
    return env;
}

bool JniHelper::clearException(JNIEnv* env) {
    if (!env || !env->ExceptionCheck()) return false;
    log("JNI: clearing a pending Java exception");
    env->ExceptionDescribe();
    env->ExceptionClear();
    return true;
}

namespace {
std::atomic<JniHelper::LookupObserver> g_lookupObserver{nullptr};
}  // namespace

void JniHelper::setLookupObserver(LookupObserver observer) { g_lookupObserver = observer; }

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                                    const char* signature) {
    return getMethodInfoImpl(info, classPath, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* classPath, const char* methodName,
                              const char* signature) {
    return getMethodInfoImpl(info, classPath, methodName, signature, false);
}

bool JniHelper::getMethodInfoImpl(JniMethodInfo& info, const char* classPath, const char* methodName,
                                  const char* signature, bool isStatic) {
    if (!classPath || !methodName || !signature) {
        logAssert("JNI: method lookup with a null name");
        return false;
    }
    // Runs before getEnv(), so lookups are heard even without a VM. The pointer is loaded once, so
    // another thread removing the observer cannot turn it null between test and call.
    if (LookupObserver observer = g_lookupObserver.load()) observer(classPath, methodName, signature);
    JNIEnv* env = getEnv();
    if (!env) return false;
    // A Java call that threw earlier must not poison this lookup.
    clearException(env);
    jclass cls = env->FindClass(classPath);
    if (!cls) {
        env->ExceptionClear();
        log("JNI: cannot find class '%s'", classPath);
        return false;
    }
    jmethodID method = isStatic ? env->GetStaticMethodID(cls, methodName, signature)
                                : env->GetMethodID(cls, methodName, signature);
    if (!method) {
        env->ExceptionClear();
        // The caller never receives the class on this path, and on a native thread local
        // references would pile up until it detaches.
        env->DeleteLocalRef(cls);
        log("JNI: cannot find %smethod '%s.%s%s'", isStatic ? "static " : "", classPath, methodName, signature);
        return false;
    }
    // Written only once both lookups have succeeded, so a failure leaves the caller's info as it
    // was.
    info.env = env;
    info.classID = cls;
    info.methodID = method;
    return true;
}

jstring JniHelper::newStringUTF(const std::string& text) {
    JNIEnv* env = getEnv();
    if (!env) return nullptr;
    jstring s = env->NewStringUTF(text.c_str());
    if (!s) env->ExceptionClear();  // out of memory: the caller sees null
    return s;
}

std::string JniHelper::jstringToString(jstring text) {
    JNIEnv* env = getEnv();
    if (!env || !text) return std::string();
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return std::string();
    }
    // Copied first, because the characters are invalid once released.
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

}  // namespace engine
