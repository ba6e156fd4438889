#include "engine/jni/java_string.h"

#include <cstdint>

namespace brio::jni {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the sequence a lead byte starts (0 for a byte that cannot start one) and the lowest code point that
// length may carry (anything lower is overlong).
struct LeadInfo {
  int length;
  char32_t minimum;
  char32_t bits;
};

LeadInfo leadInfo(unsigned char byte) {
  if (byte < 0x80) return {1, 0, byte};
  if ((byte & 0xE0) == 0xC0) return {2, 0x80, static_cast<char32_t>(byte & 0x1F)};
  if ((byte & 0xF0) == 0xE0) return {3, 0x800, static_cast<char32_t>(byte & 0x0F)};
  if ((byte & 0xF8) == 0xF0) return {4, 0x10000, static_cast<char32_t>(byte & 0x07)};
  return {0, 0, 0};
}

bool isSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

void appendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out.push_back(static_cast<char16_t>(code));
    return;
  }
  code -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    const LeadInfo lead = leadInfo(static_cast<unsigned char>(utf8[i]));
    if (lead.length == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t code = lead.bits;
    size_t next = i + 1;
    bool complete = true;
    for (int k = 1; k < lead.length; ++k, ++next) {
      if (next >= utf8.size() || !isContinuation(static_cast<unsigned char>(utf8[next]))) {
        complete = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(utf8[next]) & 0x3F);
    }
    const bool valid = complete && code >= lead.minimum && code <= 0x10FFFF && !isSurrogate(code);
    appendUtf16(out, valid ? code : kReplacement);
    i = next;  // an incomplete sequence resumes at the byte that broke it
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      const char32_t code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      appendUtf8(out, code);
      ++i;
    } else if (high || low) {
      out.push_back('?');
    } else {
      appendUtf8(out, unit);
    }
  }
  return out;
}

jstring newJavaString(JNIEnv* env, std::string_view utf8) {
  const std::u16string units = utf8ToUtf16(utf8);
  static_assert(sizeof(jchar) == sizeof(char16_t), "jchar is one UTF-16 unit");
  return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string toUtf8(JNIEnv* env, jstring text) {
  if (text == nullptr) return std::string();
  const jsize length = env->GetStringLength(text);
  std::u16string units(static_cast<size_t>(length), u'\0');
  env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
  return utf16ToUtf8(units);
}

}  // namespace brio::jni
