#pragma once
// A meter date-time that holds no date (all zeros) has no day a date field could show. Its field
// then shows no date but "не задано" in the field's place, and the value stays all zeros until the
// user sets a date or a time. The mark lies over the field's text and takes neither clicks nor the
// focus, so the field keeps its place in the Tab order and opens as before; while the field has
// the focus the mark steps aside and the field's own date shows.
#include <QLabel>

class QDateTimeEdit;

class TNotSetDateMark : public QLabel {
  Q_OBJECT

 public:
  // The text of a field that holds no date.
  static QString NotSetText();

  // Marks `date`, and `time` beside it (shown empty) when the value has one.
  explicit TNotSetDateMark(QDateTimeEdit* date, QDateTimeEdit* time = nullptr);
  // The mark of a field, null when it has none.
  static TNotSetDateMark* Of(const QDateTimeEdit* edit);

  // Whether the value still holds no date: set after a put of an empty value, cleared by any change
  // of the fields after it.
  bool NotSet() const { return notSet_; }
  void SetNotSet(bool notSet);
  // The field's text as the presentation gives it: empty while no date is set.
  static QString ShownText(const QDateTimeEdit* edit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(QDateTimeEdit* edit, QLabel* cover);
  void Place();
  QDateTimeEdit* date_;
  QDateTimeEdit* time_;
  QLabel* timeCover_ = nullptr;
  bool notSet_ = false;
};
