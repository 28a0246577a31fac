#pragma once
// A page control that passes activation down: when its page changes, or when it is told its page
// was activated, the first page control or frame placed directly on the active page is activated
// too (a nested page control repeats this on its own page; a frame refreshes itself).
#include <QFrame>
#include <QTabWidget>

// A frame that can be activated by the page that shows it.
class TIxFrame : public QFrame {
  Q_OBJECT
 public:
  using QFrame::QFrame;
  // The frame's page became the active one.
  virtual void FrameActivation() {}
};

class TIxPageControl : public QTabWidget {
  Q_OBJECT
 public:
  explicit TIxPageControl(QWidget* parent = nullptr);

  // The page control's own page became active: activate what its active page shows.
  void PageActivation();

  // The first page control or frame directly on the page (or the page itself when it is one).
  static QWidget* ActivationTarget(QWidget* page);

  // Adds a page that holds `content` filling it, named `pageName`, without announcing it (pages
  // built while nobody listens announce nothing); the first page stays the current one.
  QWidget* AddQuietPage(QWidget* content, const QString& pageName, const QString& caption);

  // Every page control around `widget`, up to `within` (not included; nullptr: up to the window),
  // shows the page that holds it, the outermost first, so each page is shown with its inner choice
  // already made.
  static void ShowPagesOf(QWidget* widget, const QWidget* within = nullptr);
};
