#pragma once
// The IPv4 address field of the time and interface sections. Typing keeps to digits and full stops
// (a comma becomes a full stop); leaving the field with a text that is not an address tells the
// user and puts the nearest address in its place.
#include <QLineEdit>
#include <cstdint>

class TIPAddressEdit : public QLineEdit {
  Q_OBJECT

 public:
  // `caption` names the field in the correction message.
  explicit TIPAddressEdit(const QString& caption, QWidget* parent = nullptr);

  const QString& Caption() const { return caption_; }

  // Reads "a.b.c.d" (first octet in the least significant byte). Always gives the nearest address:
  // parts after the fourth are dropped, missing or unreadable parts count as 0, out-of-range parts
  // become 0 or 255. True only when the text was exactly four parts of 0..255 (blanks ignored).
  static bool CorrectedAddress(const QString& text, uint32_t& address);

  // What leaving the field does: an invalid text is reported, then replaced by the corrected
  // address. False when it had to be corrected.
  bool CheckAndCorrect();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QString caption_;
  bool correcting_ = false;
};
