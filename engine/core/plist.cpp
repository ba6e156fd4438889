/*
 * Turns property-list XML into Values and back. Reading takes two passes: XmlReader parses the
 * whole text into an XmlElement tree, then PlistBuilder walks that tree and makes Values, so a
 * syntax error is reported before any value is built. Both passes are recursive, keep their first
 * error message and pass false up to parse, which logs it and returns an empty Value. Writing is a
 * single recursive descent that appends to one string, with writeValue choosing the form and
 * writeDict and writeArray calling it again for what they hold.
 */
#include "engine/core/plist.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/log.h"

namespace brio {

namespace plist {

namespace {

const char* const kTag = "Plist";
// Deeper nesting than this is refused rather than risk the stack on hostile input.
constexpr int kMaxDepth = 256;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One element of the parsed tree. Text on either side of a child is joined: in "a<b/>c" the text
// is "ac" and b is a child. The order between text and children is lost, which property lists
// don't need.
struct XmlElement {
  std::string name;
  std::string text;  // character data directly inside the element, entities decoded
  std::vector<XmlElement> children;
};

// A small XML reader covering what property lists use: prolog, doctype, comments, processing instructions,
// elements with (ignored) attributes, character data with entities, CDATA sections.
class XmlReader {
 public:
  // Keeps a reference, not a copy, so the string must outlive the reader.
  explicit XmlReader(const std::string& text) : m_text(text) {}

  bool readDocument(XmlElement& root) {
    // Must come first: the mark is neither a blank nor '<', so readElement would refuse it.
    if (startsWith("\xEF\xBB\xBF")) m_pos = 3;  // UTF-8 byte-order mark
    skipMisc();
    if (!readElement(root, 0)) return false;
    skipMisc();
    // Only blanks, comments, processing instructions or a doctype may follow the root; a second
    // element leaves m_pos short of the end and fails.
    return fail(m_pos == m_text.size(), "text after the root element");
  }

  const std::string& error() const { return m_error; }
  // Byte offset where reading stopped, which is where the error was noticed and can lie after its
  // cause.
  std::size_t position() const { return m_pos; }

 private:
  // Passes ok through, so a condition can be tested and its message recorded in one expression.
  // Only the first message is kept: callers that fail in turn while unwinding can't overwrite the
  // cause.
  bool fail(bool ok, const char* what) {
    if (!ok && m_error.empty()) m_error = what;
    return ok;
  }

  // At the end of the text this compares an empty piece and gives false, so no bounds test is
  // needed as long as m_pos never passes the size.
  bool startsWith(const char* prefix) const { return m_text.compare(m_pos, std::strlen(prefix), prefix) == 0; }

  void skipBlanks() {
    while (m_pos < m_text.size() && isBlank(m_text[m_pos])) ++m_pos;
  }

  // Moves past the next occurrence of end; false when there is none.
  bool skipPast(const char* end) {
    const std::size_t found = m_text.find(end, m_pos);
    // m_pos stays on the opening markup here, so the reported position points at what was never
    // closed.
    if (found == std::string::npos) return fail(false, "unterminated markup");
    m_pos = found + std::strlen(end);
    return true;
  }

  // Doctype, possibly with an internal subset in brackets.
  bool skipDoctype() {
    // A '>' inside the internal subset must not end the doctype: in <!DOCTYPE plist [<!ENTITY a
    // "b">]> the first '>' is met with brackets at 1 and passed over, the last with brackets at 0.
    int brackets = 0;
    for (; m_pos < m_text.size(); ++m_pos) {
      const char c = m_text[m_pos];
      if (c == '[') ++brackets;
      if (c == ']') --brackets;
      if (c == '>' && brackets <= 0) {
        ++m_pos;
        return true;
      }
    }
    return fail(false, "unterminated doctype");
  }

  // Blanks, comments, processing instructions and the doctype around the root element.
  void skipMisc() {
    // Returns nothing even when a skip fails. After a failed skipPast, m_pos still stands on the
    // markup, so the caller's next check fails too, and the message recorded first is the one
    // reported.
    for (;;) {
      skipBlanks();
      if (startsWith("<?")) {
        if (!skipPast("?>")) return;
      } else if (startsWith("<!--")) {
        if (!skipPast("-->")) return;
      } else if (startsWith("<!DOCTYPE")) {
        if (!skipDoctype()) return;
      } else {
        return;
      }
    }
  }

  static bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
           c == '-' || c == '.';
  }

  bool readName(std::string& name) {
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && isNameChar(m_text[m_pos])) ++m_pos;
    name.assign(m_text, start, m_pos - start);
    return fail(!name.empty(), "missing element name");
  }

  // Attributes are read for well-formedness and dropped: property lists carry nothing in them.
  bool skipAttributes() {
    for (;;) {
      skipBlanks();
      if (m_pos >= m_text.size()) return fail(false, "unterminated start tag");
      const char c = m_text[m_pos];
      // Leaves m_pos on the '>' or '/' for readElement, which relies on this to index the text
      // without another bounds test.
      if (c == '>' || c == '/') return true;
      std::string name;
      if (!readName(name)) return false;
      skipBlanks();
      if (!fail(m_pos < m_text.size() && m_text[m_pos] == '=', "attribute without value")) return false;
      ++m_pos;
      skipBlanks();
      if (!fail(m_pos < m_text.size() && (m_text[m_pos] == '"' || m_text[m_pos] == '\''), "unquoted attribute")) {
        return false;
      }
      const char quote = m_text[m_pos++];
      // Searching for the same quote that opened the value lets it contain '>', '/' or the other
      // kind of quote.
      const std::size_t end = m_text.find(quote, m_pos);
      if (!fail(end != std::string::npos, "unterminated attribute")) return false;
      m_pos = end + 1;
    }
  }

  // Encodes one code point in 1 to 4 bytes, the lead byte carrying the high bits and each later
  // byte 6 more. 0x20AC takes the three-byte branch and gives E2 82 AC. The code must be at most
  // 0x10FFFF, which readEntity checks.
  static void appendUtf8(std::string& out, unsigned long code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  // One entity starting at '&'; appends its character.
  bool readEntity(std::string& out) {
    const std::size_t end = m_text.find(';', m_pos);
    // The ';' must come within 12 bytes of the '&', so a bare ampersand in running text is an
    // error instead of swallowing text up to some distant semicolon.
    if (!fail(end != std::string::npos && end - m_pos <= 12, "bad entity")) return false;
    const std::string entity = m_text.substr(m_pos + 1, end - m_pos - 1);
    m_pos = end + 1;
    static const struct {
      const char* name;
      char value;
    } kNamed[] = {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& named : kNamed) {
      if (entity == named.name) {
        out += named.value;
        return true;
      }
    }
    if (entity.size() < 2 || entity[0] != '#') return fail(false, "unknown entity");
    // For "&#x41;" the entity is "#x41": hex is true, digits starts at "41" and the code is 65,
    // 'A'. The size test above makes entity[1] valid.
    const bool hex = entity[1] == 'x' || entity[1] == 'X';
    const char* digits = entity.c_str() + (hex ? 2 : 1);
    char* stop = nullptr;
    const unsigned long code = std::strtoul(digits, &stop, hex ? 16 : 10);
    // The first test catches "&#x;", which has no digits; the second catches trailing junk such as
    // "&#12z;". A number too big for strtoul comes back as its maximum, which is over the limit,
    // so errno isn't needed.
    if (!fail(*digits != '\0' && *stop == '\0' && code > 0 && code <= 0x10FFFF, "bad character reference")) {
      return false;
    }
    appendUtf8(out, code);
    return true;
  }

  // Reads from just after the start tag through the matching end tag. The specific forms that
  // begin with '<' are tested before the last branch, which takes whatever is left to be a child
  // element.
  bool readContent(XmlElement& element, int depth) {
    while (m_pos < m_text.size()) {
      const char c = m_text[m_pos];
      if (c == '&') {
        if (!readEntity(element.text)) return false;
      } else if (c != '<') {
        element.text += c;
        ++m_pos;
      } else if (startsWith("</")) {
        m_pos += 2;
        std::string name;
        if (!readName(name) || !fail(name == element.name, "mismatched end tag")) return false;
        skipBlanks();
        if (!fail(m_pos < m_text.size() && m_text[m_pos] == '>', "bad end tag")) return false;
        ++m_pos;
        return true;
      } else if (startsWith("<!--")) {
        if (!skipPast("-->")) return false;
      } else if (startsWith("<![CDATA[")) {
        const std::size_t start = m_pos + 9;
        if (!skipPast("]]>")) return false;
        // CDATA goes in raw, so "&amp;" inside it stays five characters. start skips the 9 bytes
        // of the opening; m_pos is already past the 3-byte "]]>", hence the subtraction.
        element.text.append(m_text, start, m_pos - 3 - start);
      } else if (startsWith("<?")) {
        if (!skipPast("?>")) return false;
      } else {
        element.children.emplace_back();
        // The reference to back() stays valid during the call, because the recursion adds only to
        // the child's own children.
        if (!readElement(element.children.back(), depth + 1)) return false;
      }
    }
    return fail(false, "unterminated element");
  }

  bool readElement(XmlElement& element, int depth) {
    // The root is at depth 0, so depth 256 is still read and 257 refused. This also bounds
    // PlistBuilder, which recurses over the same tree.
    if (!fail(depth <= kMaxDepth, "nesting too deep")) return false;
    if (!fail(m_pos < m_text.size() && m_text[m_pos] == '<', "expected an element")) return false;
    ++m_pos;
    if (!readName(element.name) || !skipAttributes()) return false;
    if (m_text[m_pos] == '/') {
      ++m_pos;
      if (!fail(m_pos < m_text.size() && m_text[m_pos] == '>', "bad empty-element tag")) return false;
      ++m_pos;
      return true;
    }
    ++m_pos;  // '>'
    return readContent(element, depth);
  }

  const std::string& m_text;
  std::size_t m_pos = 0;
  std::string m_error;
};

// Text of blanks alone gives an empty string, which the number readers then refuse.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Base64 in <data> is usually wrapped and indented; dropping the blanks leaves one continuous
// string, still encoded.
std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (!isBlank(c)) out += c;
  }
  return out;
}

// Turns one plist element into a value; false (with why) on anything that is not valid plist.
class PlistBuilder {
 public:
  // Names are matched exactly, case included. String and date text keeps its blanks, while numbers
  // are trimmed. On failure out is left unassigned, since containers are built in locals and moved
  // out at the end.
  bool build(const XmlElement& element, Value& out) {
    const std::string& name = element.name;
    if (name == "dict") return buildDict(element, out);
    if (name == "array") return buildArray(element, out);
    if (name == "string" || name == "date") return leaf(element, Value(element.text), out);
    if (name == "data") return leaf(element, Value(withoutBlanks(element.text)), out);
    if (name == "true" || name == "false") return leaf(element, Value(name == "true"), out);
    if (name == "integer") return buildInteger(element, out);
    if (name == "real") return buildReal(element, out);
    return fail("unknown element <" + name + ">");
  }

  const std::string& error() const { return m_error; }

 private:
  bool fail(const std::string& what) {
    if (m_error.empty()) m_error = what;
    return false;
  }

  // Shared ending for values without parts: a child element inside one is an error, not something
  // to ignore.
  bool leaf(const XmlElement& element, Value value, Value& out) {
    if (!element.children.empty()) return fail("<" + element.name + "> holds elements");
    out = std::move(value);
    return true;
  }

  bool buildDict(const XmlElement& element, Value& out) {
    ValueMap map;
    const auto& children = element.children;
    // Children alternate key, value, so i always lands on a key. With three children, i = 2 is a
    // key and i + 1 = 3 is past the end, which reports the missing value.
    for (std::size_t i = 0; i < children.size(); i += 2) {
      if (children[i].name != "key" || !children[i].children.empty()) return fail("<dict> entry without <key>");
      if (i + 1 >= children.size()) return fail("<key> " + children[i].text + " without a value");
      // A repeated key builds into the same slot, so its last value wins.
      if (!build(children[i + 1], map[children[i].text])) return false;
    }
    out = std::move(map);
    return true;
  }

  bool buildArray(const XmlElement& element, Value& out) {
    // Sized up front, so each child is built straight into its place and order is kept.
    ValueVector vector(element.children.size());
    for (std::size_t i = 0; i < element.children.size(); ++i) {
      if (!build(element.children[i], vector[i])) return false;
    }
    out = std::move(vector);
    return true;
  }

  // Integers that fit an int become Int; larger ones Double (exact up to 2^53).
  bool buildInteger(const XmlElement& element, Value& out) {
    const std::string text = trimmed(element.text);
    char* stop = nullptr;
    // strtoll sets errno on overflow but doesn't clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &stop, 10);
    // The empty test is needed because strtoll reads "" as 0 with stop at the end. Base 10 makes
    // "0x1F" stop at the 'x' and fail.
    if (text.empty() || *stop != '\0' || errno == ERANGE) return fail("bad <integer> " + text);
    // With a 32-bit int, 2147483647 becomes an Int and 2147483648 a Double.
    if (v >= INT_MIN && v <= INT_MAX) return leaf(element, Value(static_cast<int>(v)), out);
    return leaf(element, Value(static_cast<double>(v)), out);
  }

  bool buildReal(const XmlElement& element, Value& out) {
    const std::string text = trimmed(element.text);
    char* stop = nullptr;
    // strtod also accepts "inf" and "nan", so a Double from here may not be finite; readNumber
    // turns such values down.
    const double v = std::strtod(text.c_str(), &stop);
    if (text.empty() || *stop != '\0') return fail("bad <real> " + text);
    return leaf(element, Value(v), out);
  }

  std::string m_error;
};

// Goes through the text once, so the '&' of an entity just written isn't escaped again. readEntity
// reverses these replacements.
void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

// Declared ahead because writeDict and writeArray call it for their items and it calls them for
// nested containers.
void writeValue(std::string& out, const Value& value, int depth);

void writeIndent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

// Tags and text share one line because blanks inside a <string> are part of its value: indentation
// there would come back when the text is read.
void writeTagged(std::string& out, const char* tag, const std::string& text, int depth) {
  writeIndent(out, depth);
  out += '<';
  out += tag;
  out += '>';
  appendEscaped(out, text);
  out += "</";
  out += tag;
  out += ">\n";
}

// The text of a dictionary key in the file.
std::string stringKeyText(const std::string& key) { return key; }
std::string intKeyText(int key) { return std::to_string(key); }

template <typename Map, typename KeyText>
void writeDict(std::string& out, const Map& map, KeyText keyText, int depth) {
  // Sorts pointers to avoid copying keys and nested values; they are valid only while the map is
  // unchanged. Comparing the keys themselves, not their text, puts int key 2 before 10.
  std::vector<const typename Map::value_type*> entries;
  for (const auto& entry : map) entries.push_back(&entry);
  std::sort(entries.begin(), entries.end(), [](auto* a, auto* b) { return a->first < b->first; });
  writeIndent(out, depth);
  out += "<dict>\n";
  for (const auto* entry : entries) {
    writeTagged(out, "key", keyText(entry->first), depth + 1);
    writeValue(out, entry->second, depth + 1);
  }
  writeIndent(out, depth);
  out += "</dict>\n";
}

void writeArray(std::string& out, const ValueVector& vector, int depth) {
  writeIndent(out, depth);
  out += "<array>\n";
  for (const Value& item : vector) writeValue(out, item, depth + 1);
  writeIndent(out, depth);
  out += "</array>\n";
}

// Some types change on the way back in: an IntKeyMap returns as a map with string keys, None as a
// String, and an UnsignedInt above INT_MAX as a Double. Strings that came from <data> or <date>
// are written as <string>.
void writeValue(std::string& out, const Value& value, int depth) {
  switch (value.getType()) {
    case Value::Type::Int:
    case Value::Type::UnsignedInt: writeTagged(out, "integer", value.asString(), depth); return;
    case Value::Type::Float:
    case Value::Type::Double: writeTagged(out, "real", value.asString(), depth); return;
    case Value::Type::Bool:
      writeIndent(out, depth);
      out += value.asBool() ? "<true/>\n" : "<false/>\n";
      return;
    case Value::Type::String:
    case Value::Type::None: writeTagged(out, "string", value.asString(), depth); return;
    case Value::Type::Vector: writeArray(out, value.asValueVector(), depth); return;
    case Value::Type::Map: writeDict(out, value.asValueMap(), stringKeyText, depth); return;
    case Value::Type::IntKeyMap: writeDict(out, value.asIntKeyMap(), intKeyText, depth); return;
  }
}

// Leaves <plist> open; kFooter must close it, so the two are used together.
const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
const char* const kFooter = "</plist>\n";

}  // namespace

// For a number that isn't finite, *out is written even though the result is false; for text it is
// written only on success. Use *out only after true.
bool readNumber(const Value& value, double* out) {
  switch (value.getType()) {
    case Value::Type::Int:
    case Value::Type::UnsignedInt:
    case Value::Type::Float:
    case Value::Type::Double:
    case Value::Type::Bool: *out = value.asDouble(); return std::isfinite(*out);
    case Value::Type::String: break;
    default: return false;
  }
  const std::string text = trimmed(value.asString());
  char* stop = nullptr;
  const double number = std::strtod(text.c_str(), &stop);
  // " 3e2 " is trimmed and gives 300; "12abc" stops at the 'a' and is refused.
  if (text.empty() || *stop != '\0' || !std::isfinite(number)) return false;
  *out = number;
  return true;
}

Value parse(const std::string& xml) {
  XmlElement root;
  XmlReader reader(xml);
  if (!reader.readDocument(root)) {
    log(LogLevel::Warn, kTag, "malformed XML at byte %zu: %s", reader.position(), reader.error().c_str());
    return Value();
  }
  // top points into root, so root has to live until build is done. A bare value without the
  // <plist> wrapper is accepted as well.
  const XmlElement* top = &root;
  if (root.name == "plist") {
    if (root.children.size() != 1) {
      log(LogLevel::Warn, kTag, "<plist> must hold exactly one value");
      return Value();
    }
    top = &root.children.front();
  }
  Value value;
  PlistBuilder builder;
  // A failure deep in the tree discards everything built so far, so callers never get a partial
  // list.
  if (!builder.build(*top, value)) {
    log(LogLevel::Warn, kTag, "malformed property list: %s", builder.error().c_str());
    return Value();
  }
  return value;
}

ValueMap parseValueMap(const std::string& xml) {
  Value root = parse(xml);
  // root is a local about to go away, so its map can be moved from.
  if (root.getType() == Value::Type::Map) return std::move(root.asValueMap());
  // A null root means parse has already logged the reason, so a second line is avoided.
  if (!root.isNull()) log(LogLevel::Warn, kTag, "property list root is not a dict");
  return ValueMap();
}

ValueVector parseValueVector(const std::string& xml) {
  Value root = parse(xml);
  if (root.getType() == Value::Type::Vector) return std::move(root.asValueVector());
  if (!root.isNull()) log(LogLevel::Warn, kTag, "property list root is not an array");
  return ValueVector();
}

std::string writeValueMap(const ValueMap& map) {
  std::string out = kHeader;
  // The top container is written at depth 0, level with the <plist> tag.
  writeDict(out, map, stringKeyText, 0);
  return out + kFooter;
}

std::string writeValueVector(const ValueVector& vector) {
  std::string out = kHeader;
  writeArray(out, vector, 0);
  return out + kFooter;
}

}  // namespace plist

}  // namespace brio
