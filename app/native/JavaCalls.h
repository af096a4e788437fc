#pragma once
// The few Java calls the Android bridge makes, behind an interface of our own so that the
// forwarding is testable off Android. The JNI form (JniJavaCalls) is built for Android only.
#include <memory>
#include <string>
#include <vector>

namespace lw::app {

/// A Java object kept for the app (a global reference on Android); empty for none.
using JavaObject = std::shared_ptr<void>;

class JavaCalls {
public:
    virtual ~JavaCalls() = default;

    /// The current activity of the app's player class.
    virtual JavaObject currentActivity() = 0;
    /// Calls the argument-less static method `method` of `className` ("a.b.C") that returns an
    /// object; empty when the class or the method cannot be reached.
    virtual JavaObject callStaticObject(const std::string& className,
                                        const std::string& method) = 0;
    /// Calls `method` with one object argument; `signature` is its JNI signature.
    virtual void callWithObject(const JavaObject& target, const std::string& method,
                                const std::string& signature, const JavaObject& arg) = 0;
    /// Calls the void `method` with `args` passed as Java strings, in order.
    virtual void callVoid(const JavaObject& target, const std::string& method,
                          const std::vector<std::string>& args) = 0;
    /// Calls the argument-less `method` that returns an int.
    virtual int callInt(const JavaObject& target, const std::string& method) = 0;
    /// Calls the argument-less `method` that returns a boolean.
    virtual bool callBool(const JavaObject& target, const std::string& method) = 0;
    /// Calls the argument-less `method` that returns a string.
    virtual std::string callString(const JavaObject& target, const std::string& method) = 0;
};

/// The JNI form on Android; null elsewhere.
std::shared_ptr<JavaCalls> makePlatformJavaCalls();

}  // namespace lw::app
