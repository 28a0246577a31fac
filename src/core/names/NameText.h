#pragma once
// An immutable text held once for the whole program. The 27244 names are composed from a few
// thousand distinct parts (channel, block, label, attribute, base symbol), so name elements keep
// references to pooled texts rather than copies of them.
#include <string>
#include <string_view>

class TNameText {
 public:
  // The empty text.
  TNameText();
  // The pooled copy of `text` (created on first use, kept until the program ends).
  TNameText(std::string_view text);  // NOLINT: implicit, so that literals and strings convert
  TNameText(const char* text) : TNameText(std::string_view(text)) {}
  TNameText(const std::string& text) : TNameText(std::string_view(text)) {}

  const std::string& Str() const { return *text_; }
  std::string_view View() const { return *text_; }
  operator std::string_view() const { return *text_; }
  bool Empty() const { return text_->empty(); }
  size_t Size() const { return text_->size(); }

  // Equal texts are the same pooled object.
  friend bool operator==(TNameText a, TNameText b) { return a.text_ == b.text_; }

 private:
  const std::string* text_;
};
