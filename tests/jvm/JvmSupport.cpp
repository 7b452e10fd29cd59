#include "JvmSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "AndroidJNI.h"
#include "JavaNames.h"
#include <jni.h>

// The VM runs this entry itself only when Java loads a library. Here SetUp calls it by hand.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
#include "engine/services/Jni.h"

namespace jvmtest {
namespace {

constexpr const char* kRecorder = "com/fernwick/test/Recorder";
JavaVM* g_vm = nullptr;

// Fails the current test (and returns null) when the class is missing.
jclass findClass(const char* path) {
    JNIEnv* e = env();
    // Without a VM, or on a thread not attached to it, the result is null and no failure is added.
    if (!e) return nullptr;
    jclass cls = e->FindClass(path);
    if (!cls) {
        // A failed FindClass leaves an exception pending, and most JNI functions must not be
        // called until it is cleared.
        e->ExceptionClear();
        ADD_FAILURE() << "no stand-in class " << path;
    }
    return cls;
}

std::string toString(JNIEnv* e, jstring s) {
    if (!s) return std::string();
    const char* chars = e->GetStringUTFChars(s, nullptr);
    // The text is copied before the VM's buffer is released. A null buffer, which JNI returns when
    // memory runs out, gives an empty string.
    std::string out(chars ? chars : "");
    if (chars) e->ReleaseStringUTFChars(s, chars);
    return out;
}

// Fails the current test when a Java call threw.
void expectNoException(JNIEnv* e, const char* what) {
    if (!e->ExceptionCheck()) return;
    e->ExceptionDescribe();
    e->ExceptionClear();
    ADD_FAILURE() << what << " threw";
}

void registerNatives(JNIEnv* e) {
    using namespace javanames;
    // The natives are linked into the test program, not loaded by Java, so they are bound by
    // address. Each signature must match the Java declaration: the first takes one String, the
    // others nothing, and all return void.
    JNINativeMethod methods[] = {
        {const_cast<char*>(kNativeScaleMyView), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_fernwick_jni_AndroidJNI_ScaleMyView)},
        {const_cast<char*>(kNativeIsAdColonyAdAvailable), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_fernwick_jni_AndroidJNI_isAdColonyAdAvailable)},
        {const_cast<char*>(kNativeAdColonyVideoShown), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_fernwick_jni_AndroidJNI_AdColonyVideoShown)},
    };
    jclass bridge = findClass(kAndroidJniClass);
    if (!bridge) return;
    // The 3 is the length of `methods` and has to change with it.
    if (e->RegisterNatives(bridge, methods, 3) != JNI_OK) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "cannot register the natives of " << kAndroidJniClass;
    }
    e->DeleteLocalRef(bridge);
}

// Creates the VM once for the whole program.
class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        const char* fromEnv = std::getenv("WHISKERBY_JVM_CLASSPATH");
        std::string classPath = "-Djava.class.path=";
        // A variable that is set but empty counts as unset, so the full classes are used. The
        // options below point into classPath, which must stay unchanged until the VM is created.
        classPath += fromEnv && *fromEnv ? fromEnv : WHISKERBY_JVM_FULL_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals alone
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},  // System.gc() is a full collection
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof(options) / sizeof(options[0]);
        args.options = options;
        // An option the VM does not know makes creation fail instead of being dropped silently.
        // The reachability counts depend on the collector option above.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* e = nullptr;
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&e), &args), JNI_OK) << "no Java VM";
        // The game's library-load entry records the VM, as on the device.
        ASSERT_EQ(JNI_OnLoad(g_vm, nullptr), JNI_VERSION_1_4);
        // Runs after the VM is recorded, and only for the full set; the tests of the natives skip
        // themselves with any other.
        if (standInKind() == "full") registerNatives(e);
    }
    void TearDown() override {
        // The VM stays up until the process ends; only the engine forgets it,
        // so no thread tries to detach from it later.
        engine::JniHelper::setJavaVM(nullptr);
    }
};

// Runs during static initialisation, because googletest wants environments added before
// RUN_ALL_TESTS. Googletest owns the object and deletes it.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Calls a static Recorder method that takes nothing and returns a String. The result is a local
// reference the caller must delete, or null when the class is not found.
jstring callRecorderString(const char* method) {
    JNIEnv* e = env();
    jclass cls = findClass(kRecorder);
    if (!cls) return nullptr;
    jmethodID m = e->GetStaticMethodID(cls, method, "()Ljava/lang/String;");
    jstring s = static_cast<jstring>(e->CallStaticObjectMethod(cls, m));
    expectNoException(e, method);
    e->DeleteLocalRef(cls);
    return s;
}

}  // namespace

JNIEnv* env() {
    if (!g_vm) return nullptr;
    JNIEnv* e = nullptr;
    // GetEnv does not attach a thread; for one the VM does not know it reports an error, which
    // becomes null here.
    return g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_4) == JNI_OK ? e : nullptr;
}

std::string standInKind() {
    JNIEnv* e = env();
    jclass cls = findClass("com/fernwick/test/StandIns");
    // The empty result equals neither "full" nor "bare", so the fixtures that ask for either one
    // skip their tests.
    if (!cls) return std::string();
    jfieldID f = e->GetStaticFieldID(cls, "KIND", "Ljava/lang/String;");
    auto kind = static_cast<jstring>(e->GetStaticObjectField(cls, f));
    std::string out = toString(e, kind);
    e->DeleteLocalRef(kind);
    e->DeleteLocalRef(cls);
    return out;
}

std::string drainCalls() {
    jstring s = callRecorderString("drain");
    std::string out = toString(env(), s);
    if (s) env()->DeleteLocalRef(s);
    return out;
}

int stillReachable() {
    JNIEnv* e = env();
    jclass cls = findClass(kRecorder);
    // No real count is negative, so a test expecting 0 or 1 fails instead of passing by accident.
    if (!cls) return -1;
    jint n = e->CallStaticIntMethod(cls, e->GetStaticMethodID(cls, "stillReachable", "()I"));
    expectNoException(e, "stillReachable");
    e->DeleteLocalRef(cls);
    return n;
}

void throwOnNextCall() {
    JNIEnv* e = env();
    jclass cls = findClass(kRecorder);
    if (!cls) return;
    e->CallStaticVoidMethod(cls, e->GetStaticMethodID(cls, "throwOnNextCall", "()V"));
    expectNoException(e, "throwOnNextCall");
    e->DeleteLocalRef(cls);
}

void setMainFlag(const char* field, bool value) {
    JNIEnv* e = env();
    jclass cls = findClass(javanames::kAppMainClass);
    if (!cls) return;
    e->SetStaticBooleanField(cls, e->GetStaticFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    expectNoException(e, field);
    e->DeleteLocalRef(cls);
}

// Java starts the thread and calls the native on it. Tests check the outcome as soon as this
// returns, so callFromNewThread has to wait for its thread to finish.
void callNativeFromJavaThread(const char* method, const char* value) {
    JNIEnv* e = env();
    jclass cls = findClass(javanames::kAndroidJniClass);
    if (!cls) return;
    jmethodID m = e->GetStaticMethodID(cls, "callFromNewThread", "(Ljava/lang/String;Ljava/lang/String;)V");
    jstring jmethod = e->NewStringUTF(method);
    // A null value is passed on as a Java null, not as an empty string, so tests can cover both.
    jstring jvalue = value ? e->NewStringUTF(value) : nullptr;
    e->CallStaticVoidMethod(cls, m, jmethod, jvalue);
    expectNoException(e, method);
    if (jvalue) e->DeleteLocalRef(jvalue);
    e->DeleteLocalRef(jmethod);
    e->DeleteLocalRef(cls);
}

// Builds the symbol name by JNI's rules: a slash becomes "_", and a real underscore becomes "_1"
// so the two stay distinct. For example, "a/b_c" and "run" give "Java_a_b_1c_run".
std::string jniExportName(const char* classPath, const char* method) {
    auto mangle = [](const char* s) {
        std::string out;
        for (; *s; ++s) {
            if (*s == '/') out += '_';
            else if (*s == '_') out += "_1";
            else out += *s;  // our names are plain ASCII letters and digits
        }
        return out;
    };
    return "Java_" + mangle(classPath) + "_" + mangle(method);
}

}  // namespace jvmtest
