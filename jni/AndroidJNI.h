// Native methods of the app's Java bridge class com.fernwick.jni.AndroidJNI
// (see JavaNames.h), exported under the JNI naming rule. The Java side may
// call them on any thread.
#pragma once

#include <jni.h>

extern "C" {

/// Banner height report: value holds a decimal number (see BannerRoom::report).
JNIEXPORT void JNICALL Java_com_fernwick_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass cls, jstring value);
/// A video advertisement is ready: message box, setting "isAdColonyAdAvailable" true.
JNIEXPORT void JNICALL Java_com_fernwick_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv* env, jclass cls);
/// The video advertisement was watched: message box, the setting false.
JNIEXPORT void JNICALL Java_com_fernwick_jni_AndroidJNI_AdColonyVideoShown(JNIEnv* env, jclass cls);

}
