/*
 * Turns the text of a layout source into the JSON that is stored, in two passes. A source that
 * does not start with "{" first goes through CompactReader, which builds the same rapidjson tree
 * that parsing a JSON source would give. layerOf or projectOf then copies that tree into a second
 * document, filling in defaults and turning leaves into strings and lists into counted objects.
 * The error string is shared by the helpers and doubles as their failure flag, so it has to be
 * empty when a pass starts; author() clears it. writeLayoutFile() runs author() first and hands
 * the result to DataCoder only when it succeeded.
 */
#include "layout_source.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "framework/save/DataCoder.h"

namespace layout_source {

// A const at namespace scope is normally private to its source file; the extern declaration in the
// included header is what lets other files link to this one.
const char* const kUsage = R"(Layout sources

A source is plain JSON when its first non-blank character is "{", else the compact form.

JSON layer: {"Name": "set_1", "Tag": 1, "SW": 1280, "SH": 640, "CHD": [node, ...]}
JSON node:  {"Type": "Sprite", "Name": "Sprite_bg", "X": 640, "Y": 320, "FN": "bg.png",
             "User": {"B_CCAP": 1}, "EX": {"ET": "Hello"}, "CHD": [node, ...]}
JSON project: {"Res": [node, ...], "CHD": ["set_1", "set_2"]}
Numbers and flags may be written as JSON numbers and booleans (true is 1); lists may be arrays. The file gets every
leaf as a string and every list as an object whose member names count 0, 1, 2 ...

Compact form: one line a node, its children indented below it; "#" starts a comment line.
  layer <name> [key=value ...]           first line of a layer ("Tag", "SW", "SH" as keys)
  project                                first line of a project; then
  use <layer name>                       one line a layer of the project, and node lines for its "Res" nodes
  <Type>[:<user type>] <name> [key=value ...]   a node; the name "-" is an empty name
A value is a word, a "quoted text" (\" and \\ inside), or JSON ({...} or [...]). Keys go where they belong:
"User.<key>" and "EX.<key>" say it; without that, keys with a typed prefix (B_ F_ U_ I_ S_ C4_, not S_UA) go
to "User", the text and image keys ET ETI EFP EFS ETC ETH ETV EIT1 EIP1 EIF1 EIT2 EIP2 EIF2 to "EX", and the
rest to the node map itself.

Example:
  layer set_9 Tag=9
  # a window with a title, a picture, a nine-slice button with a title and a bar
  Node w_demo X=640 Y=320 SW=400 SH=300
    VerinLabel al_title Y=120 ET="Hello there" EFS=32 ETC=FFCC00FF ETH=C
    Sprite Sprite_icon X=-100 FN=icon.png SW=64 SH=64
    StretchButton bt_ok Y=-100 SW=160 SH=60 FN=button.png ET=OK B_SMSC=0
    VerinLoadingBar l_bar Y=-40 FN=bar.png SW=300 SH=20

What every node map gets when the source leaves it out: Name "", Type "Node", ToT "", Tag -1, X 0, Y 0,
AX 0.5, AY 0.5, Z 0, SW 0, SH 0 (give pictures their size, as the editor does), OP 255, AG 0, ZX 1, ZY 1,
CR CG CB 255, VB 1, OE 0, ISP 1 with an "FN" else 0, PN TN FN "", User {}, EX {}, CHD {}. Labels, buttons and
edit boxes also get EFP (labels and edit boxes "fonts/cfont_l.ttf" at EFS 28, button titles "fonts/cfont_b.ttf"
at 32), ETC FFFFFFFF, ETH and ETV (labels L and T, titles C and C, edit boxes L and C). A layer's root gets Name
(required) and Tag 0; SW and SH only when the source gives both.
)";

namespace {

using rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

// --- Normalising -----------------------------------------------------------------------------------------------------

std::string numberText(const Value& v) {
  // Integers are tried first so that they keep all their digits. Anything else is printed with
  // nine significant digits: 0.5 stays "0.5", 1.0 becomes "1" and 0.1234567891 becomes
  // "0.123456789".
  if (v.IsInt64()) return std::to_string(v.GetInt64());
  if (v.IsUint64()) return std::to_string(v.GetUint64());
  char text[40];
  std::snprintf(text, sizeof text, "%.9g", v.GetDouble());
  return text;
}

// A leaf as its text: strings as they are, numbers in decimal, true 1, false 0, null "".
std::string leafText(const Value& v) {
  // The length is passed along so that a string with a zero character inside is not cut short
  // there.
  if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
  if (v.IsBool()) return v.GetBool() ? "1" : "0";
  if (v.IsNumber()) return numberText(v);
  // An object or array also ends up here, so a list given where a plain value belongs is written
  // as an empty text.
  return "";
}

// Passing the allocator makes rapidjson copy the characters, so the caller may hand in a temporary
// string.
Value textValue(const std::string& text, Allocator& a) {
  return Value(text.c_str(), rapidjson::SizeType(text.size()), a);
}

// Every leaf a string, every array an object counting 0, 1, 2 ...
Value normalised(const Value& v, Allocator& a) {
  // Recurses through the whole tree, and member names are copied as well, so the result shares no
  // memory with the source document. For example {"a": [true, 2.5]} becomes {"a": {"0": "1", "1":
  // "2.5"}}.
  if (v.IsObject()) {
    Value out(rapidjson::kObjectType);
    for (const auto& m : v.GetObject()) out.AddMember(Value(m.name, a), normalised(m.value, a), a);
    return out;
  }
  if (v.IsArray()) {
    Value out(rapidjson::kObjectType);
    int index = 0;
    for (const Value& e : v.GetArray()) out.AddMember(textValue(std::to_string(index++), a), normalised(e, a), a);
    return out;
  }
  return textValue(leafText(v), a);
}

// The members of a list given as an array or an object, in order.
std::vector<const Value*> listOf(const Value& list) {
  // The pointers lead into the given list, so it must outlive them and stay unchanged. For an
  // object the member names are ignored and the order is that of the members; a value that is
  // neither array nor object gives no items.
  std::vector<const Value*> items;
  if (list.IsArray()) {
    for (const Value& e : list.GetArray()) items.push_back(&e);
  } else if (list.IsObject()) {
    for (const auto& m : list.GetObject()) items.push_back(&m.value);
  }
  return items;
}

// The value must already be known to be an object, as FindMember asserts on other types. With
// duplicate names the first one is found.
const Value* member(const Value& object, const char* key) {
  const auto found = object.FindMember(key);
  return found == object.MemberEnd() ? nullptr : &found->value;
}

// A missing key, a null and an empty string all come back as "", so callers that must tell them
// apart use member() or HasMember().
std::string memberText(const Value& object, const char* key) {
  const Value* v = member(object, key);
  return v == nullptr ? std::string() : leafText(*v);
}

// The common keys in the order they are written, with the default of each; "ISP" is decided apart.
const std::vector<std::pair<const char*, const char*>>& commonDefaults() {
  // The order of this table is the order of the keys in the output. A null default marks a key
  // whose value nodeKeysOf() works out itself.
  static const std::vector<std::pair<const char*, const char*>> kDefaults{
      {"Name", ""},  {"Type", "Node"}, {"ToT", ""},      {"Tag", "-1"}, {"X", "0"},    {"Y", "0"},
      {"AX", "0.5"}, {"AY", "0.5"},    {"Z", "0"},       {"SW", "0"},   {"SH", "0"},   {"OP", "255"},
      {"AG", "0"},   {"ZX", "1"},      {"ZY", "1"},      {"CR", "255"}, {"CG", "255"}, {"CB", "255"},
      {"VB", "1"},   {"OE", "0"},      {"ISP", nullptr}, {"PN", ""},    {"TN", ""},    {"FN", ""}};
  return kDefaults;
}

bool isCommonKey(const std::string& key) {
  // These three are not in the table because nodeKeysOf() writes them in steps of their own; they
  // must still count as common, or they would be written a second time with the leftover keys.
  if (key == "User" || key == "EX" || key == "CHD") return true;
  for (const auto& [name, value] : commonDefaults()) {
    if (key == name) return true;
  }
  return false;
}

// The text keys a type's "EX" always gets: font file, size, colour, alignments.
struct TextDefaults {
  const char* font;
  const char* size;
  const char* horizontal;
  const char* vertical;
};

// Null means that the type gets no text keys. The entries are static, so the returned pointer
// stays valid.
const TextDefaults* textDefaultsOf(const std::string& type) {
  static const TextDefaults kLabel{"fonts/cfont_l.ttf", "28", "L", "T"};
  static const TextDefaults kTitle{"fonts/cfont_b.ttf", "32", "C", "C"};
  static const TextDefaults kEditBox{"fonts/cfont_l.ttf", "28", "L", "C"};
  if (type == "VerinLabel") return &kLabel;
  if (type == "SpriteButton" || type == "StretchButton" || type == "SpriteButtonRedPoint" ||
      type == "StretchButtonRedPoint") {
    return &kTitle;
  }
  if (type == "EditBox" || type == "VerinEditBoxSuit") return &kEditBox;
  return nullptr;
}

void addMissingText(Value& ex, const char* key, const char* text, Allocator& a) {
  // Only a missing key is filled: one that the source sets to an empty text is kept as it is.
  if (!ex.HasMember(key)) ex.AddMember(Value(key, a), Value(text, a), a);
}

// Declared ahead because nodes nest: nodeMapOf() calls nodeKeysOf(), which calls childrenOf(),
// which calls nodeMapOf() again for each child.
Value nodeMapOf(const Value& source, Allocator& a, std::string& error);

// "User" and "EX": objects, every leaf a string; the text keys of the type added to "EX".
Value keyMapOf(const Value* given, const char* key, const std::string& type, Allocator& a, std::string& error) {
  Value out(rapidjson::kObjectType);
  // A null pointer means that the key was left out and gives an empty object, while a JSON null
  // was given and is refused like any other non-object.
  if (given != nullptr && !given->IsObject()) {
    error = std::string("\"") + key + "\" is not an object";
    return out;
  }
  if (given != nullptr) out = normalised(*given, a);
  // The type's defaults go to "EX" alone; "User" is only normalised.
  const TextDefaults* text = std::string(key) == "EX" ? textDefaultsOf(type) : nullptr;
  if (text != nullptr) {
    addMissingText(out, "EFP", text->font, a);
    addMissingText(out, "EFS", text->size, a);
    addMissingText(out, "ETC", "FFFFFFFF", a);
    addMissingText(out, "ETH", text->horizontal, a);
    addMissingText(out, "ETV", text->vertical, a);
  }
  return out;
}

// The children are numbered afresh from 0, whatever their names were: an object with members "5"
// and "9" comes out with "0" and "1".
Value childrenOf(const Value* list, Allocator& a, std::string& error) {
  Value out(rapidjson::kObjectType);
  if (list == nullptr) return out;
  if (!list->IsArray() && !list->IsObject()) {
    error = "\"CHD\" is not a list";
    return out;
  }
  int index = 0;
  for (const Value* child : listOf(*list)) {
    Value made = nodeMapOf(*child, a, error);
    // Stops at the first bad child. The partial list is returned, but the error is set and callers
    // have to check that rather than the value.
    if (!error.empty()) return out;
    out.AddMember(textValue(std::to_string(index++), a), made, a);
  }
  return out;
}

Value nodeKeysOf(const Value& source, Allocator& a, std::string& error) {
  Value out(rapidjson::kObjectType);
  if (!source.IsObject()) {
    error = "a node is not an object";
    return out;
  }
  // An empty "Type" counts as missing. The type is settled before the loop because the "EX"
  // defaults depend on it as well.
  const std::string type = memberText(source, "Type").empty() ? "Node" : memberText(source, "Type");
  for (const auto& [key, fallback] : commonDefaults()) {
    std::string text;
    if (const Value* given = member(source, key)) {
      // A key that is present wins over its default even when its text is empty, so "X": null is
      // written as "" and not as "0".
      text = leafText(*given);
    } else if (fallback != nullptr) {
      text = fallback;
    } else {  // "ISP": a frame name makes it a frame
      // Reached only when "ISP" is left out. With FN "bg.png" it becomes "1", and an explicit
      // "ISP" of 0 still wins over a frame name.
      text = memberText(source, "FN").empty() ? "0" : "1";
    }
    // Replaces the looked-up text so that an empty "Type" in the source is written as "Node".
    if (std::string(key) == "Type") text = type;
    out.AddMember(Value(key, a), textValue(text, a), a);
  }
  for (const char* key : {"User", "EX"}) {
    Value keys = keyMapOf(member(source, key), key, type, a, error);
    if (!error.empty()) return out;
    out.AddMember(Value(key, a), keys, a);
  }
  // Keys outside the common set are passed on, normalised, rather than dropped. The isCommonKey()
  // test keeps those already written from appearing twice.
  for (const auto& m : source.GetObject()) {
    const std::string key(m.name.GetString(), m.name.GetStringLength());
    if (!isCommonKey(key)) out.AddMember(Value(m.name, a), normalised(m.value, a), a);
  }
  // No check is needed after this call: a child's error stays in the shared string, where
  // nodeMapOf() and its callers look for it.
  Value children = childrenOf(member(source, "CHD"), a, error);
  out.AddMember("CHD", children, a);
  return out;
}

// The node map of a source node; an error names the node.
Value nodeMapOf(const Value& source, Allocator& a, std::string& error) {
  Value out = nodeKeysOf(source, a, error);
  // Each level adds its own name while the calls return, so the message reads from the outside in:
  // node "w_demo": node "bt_ok": "EX" is not an object.
  if (!error.empty() && source.IsObject()) error = "node \"" + memberText(source, "Name") + "\": " + error;
  return out;
}

bool layerOf(const Value& source, rapidjson::Document& out, std::string& error) {
  Allocator& a = out.GetAllocator();
  out.SetObject();
  // The comma form used here and below stores the message and then returns false.
  if (!source.IsObject()) return error = "the layer is not an object", false;
  const std::string name = memberText(source, "Name");
  if (name.empty()) return error = "the layer has no \"Name\"", false;
  // Compares presence, not values, so giving exactly one of the two is an error, while a size of 0
  // counts as given.
  if (source.HasMember("SW") != source.HasMember("SH"))
    return error = "give the layer both SW and SH, or neither", false;
  out.AddMember("Name", textValue(name, a), a);
  out.AddMember("Tag", textValue(source.HasMember("Tag") ? memberText(source, "Tag") : "0", a), a);
  for (const auto& m : source.GetObject()) {
    const std::string key(m.name.GetString(), m.name.GetStringLength());
    // SW, SH and any further keys go through here. The three excluded ones are written separately,
    // with "CHD" last.
    if (key != "Name" && key != "Tag" && key != "CHD") out.AddMember(Value(m.name, a), normalised(m.value, a), a);
  }
  Value children = childrenOf(member(source, "CHD"), a, error);
  out.AddMember("CHD", children, a);
  return error.empty();
}

bool projectOf(const Value& source, rapidjson::Document& out, std::string& error) {
  Allocator& a = out.GetAllocator();
  out.SetObject();
  if (!source.IsObject()) return error = "the project is not an object", false;
  // Resource nodes go through the same path as a layer's children and so get the same defaults. A
  // missing "Res" gives an empty object.
  Value resources = childrenOf(member(source, "Res"), a, error);
  if (!error.empty()) return false;
  out.AddMember("Res", resources, a);
  Value layers(rapidjson::kObjectType);
  int index = 0;
  if (const Value* list = member(source, "CHD")) {
    for (const Value* layer : listOf(*list)) {
      // Layers are referred to by name here, so a number or a nested node is refused instead of
      // being turned into text.
      if (!layer->IsString()) return error = "a project's \"CHD\" holds layer names", false;
      // The deep copy is needed because the source belongs to another document with its own
      // allocator.
      layers.AddMember(textValue(std::to_string(index++), a), Value(*layer, a), a);
    }
  }
  out.AddMember("CHD", layers, a);
  return true;
}

// --- The compact form ------------------------------------------------------------------------------------------------

// One line's words: positional words and key=value pairs (JSON values kept as their text, marked).
struct Word {
  std::string key;  // empty for a positional word
  std::string value;
  // Tells a bare {...} or [...], which applyWord() parses, from a quoted text that merely starts
  // with a bracket and stays a string.
  bool json = false;
};

class LineReader {
 public:
  // Only a reference to the line is kept, so the line must live as long as the reader.
  explicit LineReader(const std::string& line) : m_line(line) {}

  bool words(std::vector<Word>& out, std::string& error) {
    while (skipBlanks()) {
      Word word;
      const std::size_t equals = m_line.find('=', m_at);
      const std::size_t blank = m_line.find_first_of(" \t", m_at);
      // A word is keyed when its "=" comes before the next blank. In "a b=1" the first blank is at
      // 1 and the "=" at 3, so "a" is positional and "b=1" is keyed. A word that opens with a
      // quote is positional even if it contains "=".
      const bool keyed = m_line[m_at] != '"' && equals != std::string::npos &&
                         (blank == std::string::npos || equals < blank);
      if (keyed) {
        word.key = m_line.substr(m_at, equals - m_at);
        m_at = equals + 1;
        if (word.key.empty()) return error = "a key is missing before \"=\"", false;
      }
      if (!value(word, error)) return false;
      out.push_back(std::move(word));
    }
    return true;
  }

 private:
  bool skipBlanks() {
    while (m_at < m_line.size() && (m_line[m_at] == ' ' || m_line[m_at] == '\t')) ++m_at;
    return m_at < m_line.size();
  }

  bool value(Word& word, std::string& error) {
    if (m_at >= m_line.size()) return true;  // key= with nothing: the empty text
    const char c = m_line[m_at];
    if (c == '"') return quoted(word.value, error);
    if (c == '{' || c == '[') {
      word.json = true;
      return bracketed(word.value, error);
    }
    // A bare word runs to the next blank. If a blank follows the "=" directly the value is empty:
    // "X= 5" gives X an empty text and leaves 5 as a separate positional word.
    const std::size_t end = m_line.find_first_of(" \t", m_at);
    word.value = m_line.substr(m_at, end == std::string::npos ? std::string::npos : end - m_at);
    m_at = end == std::string::npos ? m_line.size() : end;
    return true;
  }

  bool quoted(std::string& out, std::string& error) {
    for (++m_at; m_at < m_line.size(); ++m_at) {
      const char c = m_line[m_at];
      if (c == '"') {
        ++m_at;
        return true;
      }
      // The character after a backslash is taken literally, whatever it is, so \" gives a quote
      // and \n gives the letter n, not a line break.
      if (c == '\\' && m_at + 1 < m_line.size()) ++m_at;
      out += m_line[m_at];
    }
    return error = "a quoted text is not closed", false;
  }

  // A JSON value up to its matching bracket (brackets inside strings do not count).
  bool bracketed(std::string& out, std::string& error) {
    // Tracks nesting depth: {"a":[1,2]} goes 1, 2, 1, 0 and ends at the last brace. The kinds of
    // bracket are not matched against each other; a mixed-up pair is left for the JSON parser to
    // refuse. Blanks inside the value do not end the word.
    const std::size_t begin = m_at;
    int depth = 0;
    bool inString = false;
    for (; m_at < m_line.size(); ++m_at) {
      const char c = m_line[m_at];
      if (inString) {
        if (c == '\\') {
          // Steps over the escaped character, so that \" does not end the string.
          ++m_at;
        } else if (c == '"') {
          inString = false;
        }
        continue;
      }
      if (c == '"') inString = true;
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) {
        ++m_at;
        out = m_line.substr(begin, m_at - begin);
        return true;
      }
    }
    return error = "a JSON value is not closed", false;
  }

  const std::string& m_line;
  std::size_t m_at = 0;
};

const char* const kExKeys[] = {"ET",   "ETI",  "EFP",  "EFS",  "ETC",  "ETH", "ETV",
                               "EIT1", "EIP1", "EIF1", "EIT2", "EIP2", "EIF2"};

// Where a compact key goes: "User", "EX" or "" (the node map); key loses an explicit "User." or "EX.".
const char* placeOf(std::string& key) {
  // An explicit prefix is tested first and beats the guesses below: "User.ET" goes to "User" as
  // "ET", although a plain "ET" would go to "EX".
  for (const char* place : {"User", "EX"}) {
    const std::string prefix = std::string(place) + ".";
    if (key.compare(0, prefix.size(), prefix) == 0) {
      key.erase(0, prefix.size());
      return place;
    }
  }
  // Must come before the prefix test, which would otherwise send this key to "User" because of its
  // "S_".
  if (key == "S_UA") return "";
  for (const char* prefix : {"B_", "F_", "U_", "I_", "S_", "C4_"}) {
    if (key.compare(0, std::string(prefix).size(), prefix) == 0) return "User";
  }
  for (const char* ex : kExKeys) {
    if (key == ex) return "EX";
  }
  return "";
}

// Sets object[key] (replacing an earlier value of the key).
void setMember(Value& object, const std::string& key, Value value, Allocator& a) {
  // AddMember does not look for duplicates, so the search is done here. With "X=1 X=2" the value
  // becomes 2 and the key keeps its first position.
  const auto found = object.FindMember(key.c_str());
  if (found != object.MemberEnd()) {
    found->value = value;
  } else {
    object.AddMember(textValue(key, a), value, a);
  }
}

// The reference points into the object's member storage, so use it before anything else is added
// to that object. An existing member is returned whatever its type; applyWord() checks that it is
// an object.
Value& objectMember(Value& object, const char* key, Allocator& a) {
  if (!object.HasMember(key)) object.AddMember(Value(key, a), Value(rapidjson::kObjectType), a);
  return object[key];
}

// A key=value word into the source object of a node or layer.
bool applyWord(Value& object, const Word& word, Allocator& a, std::string& error) {
  Value value;
  if (word.json) {
    rapidjson::Document parsed;
    parsed.Parse(word.value.c_str());
    if (parsed.HasParseError()) {
      return error = "the value of " + word.key + " is no JSON (" +
                     rapidjson::GetParseError_En(parsed.GetParseError()) + ")",
             false;
    }
    // The parsed document and its memory go away at the end of this block, so the value is copied
    // into the target's allocator.
    value.CopyFrom(parsed, a);
  } else {
    value = textValue(word.value, a);
  }
  std::string key = word.key;
  const std::string place = placeOf(key);
  // Tested after placeOf(), since a key such as "User." becomes empty only once its prefix is
  // removed.
  if (key.empty()) return error = "an empty key", false;
  Value& target = place.empty() ? object : objectMember(object, place.c_str(), a);
  // Happens when the whole key was set to something else earlier on the line, as in "EX=5
  // EX.ET=Hi".
  if (!target.IsObject()) return error = "\"" + place + "\" is not an object", false;
  setMember(target, key, std::move(value), a);
  return true;
}

// A node line's words into a source node object.
bool nodeOfWords(const std::vector<Word>& words, Value& node, Allocator& a, std::string& error) {
  node.SetObject();
  if (words.size() < 2 || !words[0].key.empty() || !words[1].key.empty()) {
    return error = "a node line is <Type>[:<user type>] <name> [key=value ...]", false;
  }
  const std::string& typeWord = words[0].value;
  const std::size_t colon = typeWord.find(':');
  // "Sprite:Hero" gives Type "Sprite" and ToT "Hero". Without a colon substr() takes the whole
  // word, and ToT is left for the defaults to fill.
  node.AddMember("Type", textValue(typeWord.substr(0, colon), a), a);
  if (colon != std::string::npos) node.AddMember("ToT", textValue(typeWord.substr(colon + 1), a), a);
  node.AddMember("Name", textValue(words[1].value == "-" ? "" : words[1].value, a), a);
  for (std::size_t i = 2; i < words.size(); ++i) {
    if (words[i].key.empty()) return error = "\"" + words[i].value + "\" is not key=value", false;
    if (!applyWord(node, words[i], a, error)) return false;
  }
  return true;
}

// The compact source as the JSON source it stands for.
class CompactReader {
 public:
  // The tree is built with the allocator of the output document, so finished nodes can be moved
  // into it without copying. That document must outlive the reader.
  CompactReader(Kind kind, rapidjson::Document& out) : m_kind(kind), m_out(out), m_a(out.GetAllocator()) {}

  bool read(const std::string& source, std::string& error) {
    m_out.SetObject();
    std::size_t begin = 0;
    // The "<=" lets the text after the last line break count as a line too; if it is empty it is
    // skipped like any blank line. An empty source is thus read as one blank line and fails on the
    // missing header.
    for (int number = 1; begin <= source.size(); ++number) {
      std::size_t end = source.find('\n', begin);
      if (end == std::string::npos) end = source.size();
      std::string line = source.substr(begin, end - begin);
      // Accepts files with Windows line ends.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!readLine(line, error)) {
        error = "line " + std::to_string(number) + ": " + error;
        return false;
      }
      begin = end + 1;
    }
    if (!m_headerSeen) return error = "no \"layer\" or \"project\" line", false;
    return finish(error);
  }

 private:
  struct Open {
    int indent;
    // Indexes are kept instead of pointers because adding to an array may move its elements. {0,
    // 2} means the third child of the first top node.
    std::vector<std::size_t> path;  // indexes from the top list down to this node
  };

  bool readLine(const std::string& line, std::string& error) {
    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    if (indent < line.size() && line[indent] == '\t') return error = "indent with spaces, not tabs", false;
    // Blank and comment lines end here, so the code below can rely on at least one word.
    if (indent == line.size() || line[indent] == '#') return true;
    std::vector<Word> words;
    if (!LineReader(line).words(words, error)) return false;
    if (!m_headerSeen) return header(words, error);
    // Only a project knows "use"; in a layer the same line is read as a node of that type. These
    // lines leave the stack of open nodes untouched.
    if (m_kind == Kind::Project && words[0].key.empty() && words[0].value == "use") {
      if (words.size() != 2 || !words[1].key.empty()) return error = "use <layer name>", false;
      m_layers.emplace_back(words[1].value);
      return true;
    }
    Value node;
    if (!nodeOfWords(words, node, m_a, error)) return false;
    place(int(indent), std::move(node));
    return true;
  }

  bool header(const std::vector<Word>& words, std::string& error) {
    // The first line with content has to be the header, whatever its indent.
    m_headerSeen = true;
    const char* expected = m_kind == Kind::Layer ? "layer" : "project";
    if (words.empty() || !words[0].key.empty() || words[0].value != expected) {
      return error = std::string("the first line is \"") + expected + (m_kind == Kind::Layer ? " <name> ...\"" : "\""),
             false;
    }
    if (m_kind == Kind::Project) return words.size() == 1 || (error = "a project line has no keys", false);
    if (words.size() < 2 || !words[1].key.empty()) return error = "layer <name> [key=value ...]", false;
    m_out.AddMember("Name", textValue(words[1].value, m_a), m_a);
    for (std::size_t i = 2; i < words.size(); ++i) {
      if (words[i].key.empty()) return error = "\"" + words[i].value + "\" is not key=value", false;
      if (!applyWord(m_out, words[i], m_a, error)) return false;
    }
    return true;
  }

  // The children list (an array) of the node at path; the top list for an empty path.
  Value& listAt(const std::vector<std::size_t>& path) {
    Value* list = &m_top;
    for (std::size_t index : path) {
      Value& node = (*list)[rapidjson::SizeType(index)];
      // The list is created on first need, so a node without children gets no "CHD" here; the
      // second pass adds the empty one.
      if (!node.HasMember("CHD")) node.AddMember("CHD", Value(rapidjson::kArrayType), m_a);
      list = &node["CHD"];
    }
    return *list;
  }

  // The parent is the nearest earlier node with a smaller indent. After nodes at 0, 2 and 4, a
  // line at 2 closes the ones at 4 and 2 and becomes a child of the one at 0. The size of the step
  // does not matter, only whether it is deeper.
  void place(int indent, Value node) {
    while (!m_open.empty() && m_open.back().indent >= indent) m_open.pop_back();
    std::vector<std::size_t> path = m_open.empty() ? std::vector<std::size_t>() : m_open.back().path;
    Value& list = listAt(path);
    list.PushBack(node, m_a);
    // The new node was just appended, so its index is the size less one; together with the
    // parent's path this gives its own.
    path.push_back(list.Size() - 1);
    m_open.push_back(Open{indent, std::move(path)});
  }

  bool finish(std::string& /*error*/) {
    if (m_kind == Kind::Layer) {
      // AddMember moves the list out and leaves m_top null, so a reader can finish only once.
      m_out.AddMember("CHD", m_top, m_a);
      return true;
    }
    m_out.AddMember("Res", m_top, m_a);
    Value layers(rapidjson::kArrayType);
    for (const std::string& layer : m_layers) layers.PushBack(textValue(layer, m_a), m_a);
    m_out.AddMember("CHD", layers, m_a);
    return true;
  }

  Kind m_kind;
  rapidjson::Document& m_out;
  Allocator& m_a;
  bool m_headerSeen = false;
  Value m_top{rapidjson::kArrayType};
  std::vector<Open> m_open;
  std::vector<std::string> m_layers;
};

bool isJsonSource(const std::string& source) {
  for (const char c : source) {
    // The cast is needed because isspace() is undefined for negative char values. The first
    // non-blank character decides alone, so a source starting with "[" is read as compact, as is a
    // blank one.
    if (std::isspace(static_cast<unsigned char>(c)) == 0) return c == '{';
  }
  return false;
}

}  // namespace

bool author(const std::string& source, Kind kind, std::string& json, std::string& error) {
  // A leftover message would make the helpers below take a good source for a failed one.
  error.clear();
  rapidjson::Document given;
  if (isJsonSource(source)) {
    given.Parse(source.c_str(), source.size());
    if (given.HasParseError()) {
      error = std::string("not JSON: ") + rapidjson::GetParseError_En(given.GetParseError()) + " at offset " +
              std::to_string(given.GetErrorOffset());
      return false;
    }
  } else if (!CompactReader(kind, given).read(source, error)) {
    return false;
  }
  rapidjson::Document file;
  // From here both source forms are handled alike. json is assigned only after this succeeds, so
  // on failure the caller's string is left untouched.
  if (!(kind == Kind::Layer ? layerOf(given, file, error) : projectOf(given, file, error))) return false;
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  file.Accept(writer);
  json.assign(buffer.GetString(), buffer.GetSize());
  return true;
}

bool writeLayoutFile(const std::string& source, Kind kind, const std::string& target, std::string& error) {
  std::string json;
  if (!author(source, kind, json, error)) return false;
  if (!DataCoder::getInstance()->writeStringToEncodeFile(target, json)) {
    error = "cannot write " + target;
    return false;
  }
  return true;
}

}  // namespace layout_source
