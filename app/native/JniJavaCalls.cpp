// The JNI form of JavaCalls. Built for Android only; elsewhere there is no Java to call.
#include "app/native/JavaCalls.h"

#ifdef __ANDROID__
#include <jni.h>

#include <SDL.h>

#include <string>

namespace lw::app {

namespace {

// A JNIEnv belongs to one thread, so it is fetched anew for each call and not kept.
JNIEnv* env() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

// Clears a pending Java exception so that the next call does not abort; true if there was one.
bool clearException(JNIEnv* e) {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    return true;
}

// Takes over the local reference: it is swapped for a global one, which outlives the current
// native call and may be used from other threads. Callers must not use `local` afterwards.
JavaObject globalRef(JNIEnv* e, jobject local) {
    if (!local) return {};
    jobject g = e->NewGlobalRef(local);
    e->DeleteLocalRef(local);
    // The last owner may let go on another thread, so the deleter asks for that thread's own
    // JNIEnv.
    return JavaObject(g, [](void* p) {
        if (JNIEnv* en = env()) en->DeleteGlobalRef(static_cast<jobject>(p));
    });
}

// JNI wants class names with slashes: "a.b.C" becomes "a/b/C".
std::string slashed(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

class JniJavaCalls : public JavaCalls {
public:
    JavaObject currentActivity() override {
        JNIEnv* e = env();
        return globalRef(e, static_cast<jobject>(SDL_AndroidGetActivity()));
    }

    JavaObject callStaticObject(const std::string& className, const std::string& method) override {
        JNIEnv* e = env();
        jclass cls = e->FindClass(slashed(className).c_str());
        // A failed lookup leaves a Java exception pending, and further JNI calls are not allowed
        // until it is cleared.
        if (clearException(e) || !cls) return {};
        // The method must be declared to return its own class, as a singleton getter does: for
        // "a.b.C" the signature is "()La/b/C;".
        std::string sig = "()L" + slashed(className) + ";";
        jmethodID m = e->GetStaticMethodID(cls, method.c_str(), sig.c_str());
        if (clearException(e) || !m) {
            e->DeleteLocalRef(cls);
            return {};
        }
        jobject o = e->CallStaticObjectMethod(cls, m);
        e->DeleteLocalRef(cls);
        if (clearException(e)) return {};
        return globalRef(e, o);
    }

    // `signature` must describe a void method, since the call is made with CallVoidMethod. An
    // empty target or an unknown method makes this a no-op.
    void callWithObject(const JavaObject& target, const std::string& method,
                        const std::string& signature, const JavaObject& arg) override {
        JNIEnv* e = env();
        jobject t = static_cast<jobject>(target.get());
        jmethodID m = find(e, t, method, signature);
        if (!m) return;
        e->CallVoidMethod(t, m, static_cast<jobject>(arg.get()));
        clearException(e);
    }

    void callVoid(const JavaObject& target, const std::string& method,
                  const std::vector<std::string>& args) override {
        JNIEnv* e = env();
        jobject t = static_cast<jobject>(target.get());
        // One String entry per argument: two give "(Ljava/lang/String;Ljava/lang/String;)V", none
        // gives "()V". The Java method must match exactly or find() returns null.
        std::string sig = "(";
        for (size_t i = 0; i < args.size(); ++i)
            sig += "Ljava/lang/String;";
        sig += ")V";
        jmethodID m = find(e, t, method, sig);
        if (!m) return;
        // The number of arguments is known only at run time, so they travel in a jvalue array to
        // the "A" form of the call.
        std::vector<jvalue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            values[i].l = e->NewStringUTF(args[i].c_str());
        e->CallVoidMethodA(t, m, values.data());
        clearException(e);
        // Local references are otherwise freed only on return to Java, so a long-running native
        // loop would pile them up.
        for (jvalue& v : values)
            e->DeleteLocalRef(v.l);
    }

    int callInt(const JavaObject& target, const std::string& method) override {
        JNIEnv* e = env();
        jobject t = static_cast<jobject>(target.get());
        jmethodID m = find(e, t, method, "()I");
        if (!m) return 0;
        jint v = e->CallIntMethod(t, m);
        // After an exception the returned value means nothing, so 0 stands in; callers cannot tell
        // it from a real 0.
        return clearException(e) ? 0 : static_cast<int>(v);
    }

    bool callBool(const JavaObject& target, const std::string& method) override {
        JNIEnv* e = env();
        jobject t = static_cast<jobject>(target.get());
        jmethodID m = find(e, t, method, "()Z");
        if (!m) return false;
        jboolean v = e->CallBooleanMethod(t, m);
        return clearException(e) ? false : v == JNI_TRUE;
    }

    std::string callString(const JavaObject& target, const std::string& method) override {
        JNIEnv* e = env();
        jobject t = static_cast<jobject>(target.get());
        jmethodID m = find(e, t, method, "()Ljava/lang/String;");
        if (!m) return {};
        auto s = static_cast<jstring>(e->CallObjectMethod(t, m));
        // A thrown exception and a Java null both come back as an empty string.
        if (clearException(e) || !s) return {};
        const char* chars = e->GetStringUTFChars(s, nullptr);
        std::string out = chars ? chars : "";
        // The characters are valid only until this release, so `out` has to be copied before it.
        if (chars) e->ReleaseStringUTFChars(s, chars);
        e->DeleteLocalRef(s);
        return out;
    }

private:
    // Looks the method up on the target's runtime class, so inherited methods are found too. Null
    // covers both an empty target and a missing method, whose NoSuchMethodError is cleared here;
    // each caller then returns its default.
    static jmethodID find(JNIEnv* e, jobject target, const std::string& method,
                          const std::string& sig) {
        if (!target) return nullptr;
        jclass cls = e->GetObjectClass(target);
        jmethodID m = e->GetMethodID(cls, method.c_str(), sig.c_str());
        e->DeleteLocalRef(cls);
        if (clearException(e)) return nullptr;
        return m;
    }
};

}  // namespace

std::shared_ptr<JavaCalls> makePlatformJavaCalls() {
    return std::make_shared<JniJavaCalls>();
}

}  // namespace lw::app

#else

namespace lw::app {

std::shared_ptr<JavaCalls> makePlatformJavaCalls() {
    return nullptr;
}

}  // namespace lw::app

#endif
