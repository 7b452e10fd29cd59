// The Java VM the JNI tests share, and short ways to talk to the stand-ins.
//
// A process can host one VM: a global environment creates it once, with the
// stand-in classes of WHISKERBY_JVM_CLASSPATH (default: the full set), and
// hands it to the engine as the library-load entry would. The stand-ins
// record every call they get in com.fernwick.test.Recorder.
#pragma once

#include <jni.h>

#include <string>

namespace jvmtest {

/// The environment of the calling (main) thread; nullptr without a VM.
JNIEnv* env();
/// "full" or "bare": which stand-ins are on the class path.
std::string standInKind();

/// The calls the stand-ins recorded since the last drain, one a line.
std::string drainCalls();
/// How many objects the stand-ins handed out are still reachable after full
/// collections (kept alive by a leaked local reference); forgets them.
int stillReachable();
/// Makes the stand-ins' next recorded call throw.
void throwOnNextCall();
/// Sets the main class's static boolean field.
void setMainFlag(const char* field, bool value);
/// com.fernwick.jni.AndroidJNI.callFromNewThread(method, value); value may be null.
void callNativeFromJavaThread(const char* method, const char* value);

/// The JNI name of a native method: Java_<class>_<method>, mangled.
std::string jniExportName(const char* classPath, const char* method);

}  // namespace jvmtest
