#pragma once
// The message boxes every part of the program uses: information, warning, error, a message of a
// given kind and a Yes/No question, all modal, with Russian button captions and the text drawn as
// index markup (so "W~a+" keeps its subscript). They return the dialog's modal result.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class TIxLabel;

// The application's title, the title of every message box.
extern const char* const kApplicationTitle;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };

enum TMsgDlgBtn : uint16_t {
  mbYes = 1u << 0,
  mbNo = 1u << 1,
  mbOK = 1u << 2,
  mbCancel = 1u << 3,
  mbAbort = 1u << 4,
  mbRetry = 1u << 5,
  mbIgnore = 1u << 6,
  mbAll = 1u << 7,
  mbNoToAll = 1u << 8,
  mbYesToAll = 1u << 9,
  mbHelp = 1u << 10,
};
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;

// Modal results.
enum TModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

// The caption a button of this modal result carries ("Да", "Нет", "OK", ...).
QString ModalResultCaption(int modalResult);

// The dialog the functions show: the kind's icon, the text in a TIxLabel named "MainMessage" and
// one button per requested result. Escape gives the result of the Cancel, else No, else OK button;
// the close box gives mrCancel.
class TMessageDialog : public QDialog {
  Q_OBJECT
 public:
  TMessageDialog(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, QWidget* parent = nullptr);
  TMsgDlgType Kind() const { return kind_; }
  TIxLabel* MessageLabel() const { return label_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 public:
  // The close box: no choice was made.
  void reject() override { done(mrCancel); }

 private:
  TMsgDlgType kind_;
  TIxLabel* label_ = nullptr;
  int escapeResult_ = mrCancel;
};

// Without a caption the dialog's title is the application's title.
int ShowMessageDialog(const QString& text, const QString& caption, TMsgDlgType kind, TMsgDlgButtons buttons);
int ShowMessageOfKind(const QString& text, TMsgDlgType kind);
int ShowInformation(const QString& text);
int ShowWarning(const QString& text);
int ShowError(const QString& text);
// 6 for Yes, 7 for No (a dialog closed without a choice counts as No).
int AskYesNo(const QString& text);

// The same for the program's UTF-8 texts.
int ShowMessageOfKind(const std::string& text, TMsgDlgType kind);
int ShowInformation(const std::string& text);
int ShowWarning(const std::string& text);
int ShowError(const std::string& text);
int AskYesNo(const std::string& text);
inline int ShowInformation(const char* text) { return ShowInformation(QString::fromUtf8(text)); }
inline int ShowWarning(const char* text) { return ShowWarning(QString::fromUtf8(text)); }
inline int ShowError(const char* text) { return ShowError(QString::fromUtf8(text)); }
inline int AskYesNo(const char* text) { return AskYesNo(QString::fromUtf8(text)); }
