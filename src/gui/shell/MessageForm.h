#pragma once
// The wait window: a small borderless always-on-top notice that the main thread shows while the
// user must wait (the stop of an exchange). The user cannot close it; the program does.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;
class QStackedWidget;

// What a message window is built from.
struct TForMyMessage {
  int32_t ContentTop = 0;      // vertical position of the icon and the text inside the panel
  QString Caption;             // the title strip
  QString Text;                // may hold tabs and line feeds
  uint8_t Kind = 0;            // icon: 0 error, 1 information, 2 question, 3 wait
  QStringList ButtonCaptions;  // none, one or two
};

// The main window's caption, remembered once at its creation for the wait windows.
void RememberMainWindowCaption(const QString& caption);
QString MainWindowCaption();

// Content top, text, the remembered caption, the wait icon, no buttons.
TForMyMessage MakeWaitMessage(int32_t contentTop, const QString& text);

// The text shown while an exchange is being stopped.
extern const char* const kStopExchangeWaitText;

class TMessageForm : public QWidget {
  Q_OBJECT

 public:
  // A window owned by `owner` (centred over it when shown). It is released when it closes.
  TMessageForm(QWidget* owner, const TForMyMessage& request);

  // Shows the window without making it modal and paints it at once.
  void ShowWaiting();
  // Lets the window close and closes it.
  void CloseWaiting();
  // Moves the icon and the text to this top.
  void SetContentTop(int top);

  bool MayClose() const { return mayClose_; }
  // The modal result of the button that closed the window (0 before).
  int ModalResult() const { return modalResult_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ButtonClicked(int modalResult);

  QLabel* lblFormCaption_;
  QWidget* pnlInform_;
  QStackedWidget* notebook_;
  QLabel* lblMessage_;
  QPushButton* btnLeft_;
  QPushButton* btnRight_;
  bool mayClose_ = false;
  int modalResult_ = 0;
  bool dragging_ = false;
  QPoint dragOffset_;
};
