// A single-line edit box: a nine-slice background, the text (or a placeholder while it is empty) inside it, opened
// by a tap for typing through the ImeDispatcher, and a delegate told of each step of an edit.
#pragma once

#include <string>

#include "engine/render/label.h"
#include "engine/ui/ime_dispatcher.h"
#include "engine/ui/widget.h"

namespace brio {

class EditBox;
class Scale9Sprite;

// What the box tells while it is edited. Every call comes on the engine thread, after the change.
class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate() = default;
  // The keyboard opened on the box.
  virtual void editBoxEditingDidBegin(EditBox* box) {}
  // The text changed by typing or deleting (not by setText).
  virtual void editBoxTextChanged(EditBox* box, const std::string& text) {}
  // The edit ended, by the return key, closeKeyboard() or another box or field taking the keyboard.
  virtual void editBoxEditingDidEnd(EditBox* box) {}
  // The return key ended the edit; comes right after editBoxEditingDidEnd.
  virtual void editBoxReturn(EditBox* box) {}
};

// Engine thread only. Anchor point (0.5, 0.5); the content size is the size given (no adaptation). The text sits
// inside a padding of kTextPadding points left and right, vertically centred, aligned left by default.
class EditBox : public Widget, public ImeDelegate {
 public:
  static constexpr float kTextPadding = 5.f;

  // The numbering is the one layout files store: never renumber.
  // The keyboard asked of the platform. The desktop keeps only digits for Numeric, and digits, '.' and '-' for
  // Decimal; every other mode takes any text.
  enum class InputMode {
    Any = 0,
    EmailAddress = 1,
    Numeric = 2,
    PhoneNumber = 3,
    Url = 4,
    Decimal = 5,
    SingleLine = 6
  };
  // Password shows one '*' per character; the others are hints for the platform keyboard.
  enum class InputFlag {
    Password = 0,
    Sensitive = 1,
    InitialCapsWord = 2,
    InitialCapsSentence = 3,
    InitialCapsAllCharacters = 4,
    LowercaseAllCharacters = 5,
    Normal = 6
  };
  // The label of the platform keyboard's return key.
  enum class KeyboardReturnType { Default = 0, Done = 1, Send = 2, Search = 3, Go = 4, Next = 5 };

  // normal is the background; pressed shows while a touch is down on the box, disabled while it is disabled (each
  // may be null: the normal one shows instead). The sprites become children of the box. Null when normal is null.
  static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                         Scale9Sprite* disabled = nullptr);
  // The background from an image file or a SpriteFrameCache frame; a picture that does not load is logged and the
  // box has no background.
  static EditBox* create(const Size& size, const std::string& normalImage, TextureResType type = TextureResType::Local);
  ~EditBox() override;
  bool init() override;
  bool initWithSizeAndBackgroundSprites(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed,
                                        Scale9Sprite* disabled);

  // Text set by code: cut to the maximum length; tells the delegate nothing.
  void setText(const std::string& text);
  const std::string& getText() const { return m_text; }

  // Fonts: a font file, or a name for the system font; sizes in points. Defaults: system font, 20 points, white
  // text, grey (153) placeholder. A font that does not load is logged and the font before stays.
  void setFont(const std::string& fontName, float fontSize);
  void setFontName(const std::string& fontName) { setFont(fontName, m_fontSize); }
  void setFontSize(float fontSize) { setFont(m_fontName, fontSize); }
  const std::string& getFontName() const { return m_fontName; }
  float getFontSize() const { return m_fontSize; }
  void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
  void setFontColor(const Color4B& color);
  const Color4B& getFontColor() const { return m_fontColor; }

  void setPlaceHolder(const std::string& placeholder);
  const std::string& getPlaceHolder() const { return m_placeholder; }
  void setPlaceholderFont(const std::string& fontName, float fontSize);
  void setPlaceholderFontName(const std::string& fontName) { setPlaceholderFont(fontName, m_placeholderFontSize); }
  void setPlaceholderFontSize(float fontSize) { setPlaceholderFont(m_placeholderFontName, fontSize); }
  void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
  void setPlaceholderFontColor(const Color4B& color);
  const Color4B& getPlaceholderFontColor() const { return m_placeholderColor; }

  // Characters; 0 or less: no limit (the default).
  void setMaxLength(int maxLength);
  int getMaxLength() const { return m_maxLength; }
  void setInputMode(InputMode mode) { m_inputMode = mode; }
  InputMode getInputMode() const { return m_inputMode; }
  void setInputFlag(InputFlag flag);
  InputFlag getInputFlag() const { return m_inputFlag; }
  void setReturnType(KeyboardReturnType type) { m_returnType = type; }
  KeyboardReturnType getReturnType() const { return m_returnType; }
  void setTextHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getTextHorizontalAlignment() const { return m_hAlignment; }

  // Not owned: the delegate must outlive the box or be cleared first.
  void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
  EditBoxDelegate* getDelegate() const { return m_delegate; }

  // Starts an edit (a tap on an enabled box does the same): attaches to the ImeDispatcher, then
  // editBoxEditingDidBegin. Nothing while already editing.
  void openKeyboard();
  // Ends the edit: editBoxEditingDidEnd. Nothing while not editing.
  void closeKeyboard();
  bool isEditing() const;

  // The labels of the text and of the placeholder (children of the box); one of them shows.
  Label* getTextLabel() const { return m_textLabel; }
  Label* getPlaceholderLabel() const { return m_placeholderLabel; }

  void setEnabled(bool enabled) override;
  void onExit() override;

  // Typed text: filtered by the input mode, appended up to the maximum length, then editBoxTextChanged when
  // anything was added. "\n" is the return key.
  void onImeInsertText(const std::string& text) override;
  void onImeDeleteBackward() override;
  void onImeDetached() override;

 protected:
  void onTouchEnded(Touch* touch, Event* event) override;
  void onPressStateChanged() override;
  void onSizeChanged() override;

 private:
  std::string acceptedText(const std::string& typed) const;
  void updateLabels();
  void placeLabel(Label* label) const;
  void endEditing(bool byReturn);

  Scale9Sprite* m_normal = nullptr;  // children; pressed and disabled may be null
  Scale9Sprite* m_pressed = nullptr;
  Scale9Sprite* m_disabled = nullptr;
  Label* m_textLabel = nullptr;         // child
  Label* m_placeholderLabel = nullptr;  // child

  std::string m_text;
  std::string m_placeholder;
  std::string m_fontName;
  float m_fontSize = 20.f;
  Color4B m_fontColor{255, 255, 255, 255};
  std::string m_placeholderFontName;
  float m_placeholderFontSize = 20.f;
  Color4B m_placeholderColor{153, 153, 153, 255};
  int m_maxLength = 0;
  InputMode m_inputMode = InputMode::Any;
  InputFlag m_inputFlag = InputFlag::Normal;
  KeyboardReturnType m_returnType = KeyboardReturnType::Default;
  TextHAlignment m_hAlignment = TextHAlignment::Left;
  EditBoxDelegate* m_delegate = nullptr;  // not owned
};

}  // namespace brio
