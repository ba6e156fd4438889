// A single-line text input widget: a label that shows the text (or a placeholder while it is empty) and takes typed
// text from the ImeDispatcher while attached.
#pragma once

#include <functional>
#include <string>

#include "engine/render/label.h"
#include "engine/ui/ime_dispatcher.h"
#include "engine/ui/widget.h"

namespace brio {

// Engine thread only. Anchor point (0.5, 0.5). Touches are on: a tap (a touch that begins and ends on the field)
// attaches it to the ImeDispatcher; it stays attached until detachWithIME(), the return key ("\n" typed), or another
// field attaching. The content size is the shown text's, or with ignoreContentAdaptWithSize(false) the size set,
// in which the text is placed by its horizontal and vertical alignment (no wrapping, no clipping).
class TextField : public Widget, public ImeDelegate {
 public:
  enum class EventType { AttachWithIme, DetachWithIme, InsertText, DeleteBackward };
  // sender is the field; called after the change. May replace itself; the field lives until it returns.
  using EventCallback = std::function<void(Ref* sender, EventType type)>;

  static TextField* create();
  // The placeholder, the font (a font file, or a name for the system font) and size in points.
  static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
  ~TextField() override;
  bool init() override;

  // Text set by code: cut to the maximum length when one is on; sends no event.
  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  // Characters (code points) of the text.
  int getStringLength() const;

  void setPlaceHolder(const std::string& placeholder);
  const std::string& getPlaceHolder() const { return m_placeholder; }
  // Default (153, 153, 153, 255).
  void setPlaceHolderColor(const Color4B& color);
  const Color4B& getPlaceHolderColor() const { return m_placeholderColor; }
  // Default white.
  void setTextColor(const Color4B& color);
  const Color4B& getTextColor() const { return m_textColor; }

  // A name that loads no font is logged and keeps the font before. Default: the system font at 20 points.
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return m_fontName; }
  void setFontSize(float size);
  float getFontSize() const { return m_fontSize; }

  // Typed text beyond maxLength characters is dropped. Off by default; maxLength 0 allows no text.
  void setMaxLengthEnabled(bool enabled);
  bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }
  void setMaxLength(int maxLength);
  int getMaxLength() const { return m_maxLength; }

  // Shows one style mark per character instead of the text (default "*").
  void setPasswordEnabled(bool enabled);
  bool isPasswordEnabled() const { return m_passwordEnabled; }
  void setPasswordStyleText(const std::string& mark);

  void setTextHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getTextHorizontalAlignment() const { return m_hAlignment; }
  void setTextVerticalAlignment(TextVAlignment alignment);
  TextVAlignment getTextVerticalAlignment() const { return m_vAlignment; }

  // Attach: the field takes typed text and sends AttachWithIme (nothing when already attached). Detach: it stops
  // and sends DetachWithIme (nothing when not attached).
  void attachWithIME();
  void detachWithIME();
  bool isAttachedWithIME() const;

  void addEventListener(EventCallback callback) { m_eventCallback = std::move(callback); }

  // The label that draws the text or placeholder (a child of the field).
  Label* getVirtualRenderer() const { return m_label; }
  // Whether the label now shows the placeholder (the text is empty).
  bool isShowingPlaceHolder() const { return m_text.empty(); }

  void onExit() override;

  // Typed text: appended (up to the maximum length), then InsertText when anything was added. "\n" detaches.
  void onImeInsertText(const std::string& text) override;
  // Removes the last character, then DeleteBackward; nothing on an empty text.
  void onImeDeleteBackward() override;
  void onImeDetached() override;

 protected:
  void onTouchEnded(Touch* touch, Event* event) override;
  bool getAdaptedSize(Size* size) const override;
  void onSizeChanged() override { placeLabel(); }

 private:
  void updateLabel();
  void placeLabel();
  void sendEvent(EventType type);

  Label* m_label = nullptr;  // child
  std::string m_text;
  std::string m_placeholder;
  Color4B m_placeholderColor{153, 153, 153, 255};
  Color4B m_textColor{255, 255, 255, 255};
  std::string m_fontName;
  float m_fontSize = 20.f;
  bool m_maxLengthEnabled = false;
  int m_maxLength = 0;
  bool m_passwordEnabled = false;
  std::string m_passwordMark = "*";
  TextHAlignment m_hAlignment = TextHAlignment::Left;
  TextVAlignment m_vAlignment = TextVAlignment::Top;
  EventCallback m_eventCallback;
};

}  // namespace brio
