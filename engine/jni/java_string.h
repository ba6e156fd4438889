// Text between native UTF-8 and Java strings. JNI's own "UTF" calls use modified UTF-8 (characters outside the BMP
// as two 3-byte halves, U+0000 as two bytes), so texts cross as UTF-16 instead and every character survives.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace brio::jni {

// UTF-8 to UTF-16. Each malformed, overlong or surrogate sequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);

// UTF-16 to UTF-8. A lone surrogate becomes '?', as Java's String.getBytes("UTF-8") does.
std::string utf16ToUtf8(std::u16string_view utf16);

// A new Java string (local reference, the caller deletes it) holding `utf8`; null when the VM is out of memory.
jstring newJavaString(JNIEnv* env, std::string_view utf8);

// The Java string's text as UTF-8 bytes, NULs included; "" for null.
std::string toUtf8(JNIEnv* env, jstring text);

}  // namespace brio::jni
