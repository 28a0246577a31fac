#include "gui/services/ModalSeam.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <deque>

namespace {

// A file's size as a Russian file manager writes it ("2,9 КБ"); Qt's own Russian keeps "KiB".
QString RussianFileSize(qint64 bytes) {
  static const char* const kUnits[] = {"Б", "КБ", "МБ", "ГБ", "ТБ"};
  double value = static_cast<double>(bytes);
  int unit = 0;
  while (value >= 1024 && unit < 4) {
    value /= 1024;
    ++unit;
  }
  const QString number =
      unit == 0 ? QLocale().toString(bytes) : QLocale().toString(value, 'f', value < 10 ? 1 : 0);
  return number + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

// The file dialog's sizes and dates in the program's language: the file model writes them in the
// machine's ("13 Dec", "KiB"), whatever language the program speaks.
class TProgramLanguageFiles : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files != nullptr && role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
      const QFileInfo info = files->fileInfo(mapToSource(index));
      if (index.column() == 3) return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
      if (!info.isDir()) return RussianFileSize(info.size());
    }
    return QIdentityProxyModel::data(index, role);
  }
};

struct TSeamState {
  std::deque<TModalSeam::THandler> answers;
  bool strict = false;
  QStringList unanswered;
};

TSeamState& State() {
  static TSeamState state;
  return state;
}

}  // namespace

void FollowProgramLanguage(QFileDialog& dialog) {
  if (dialog.proxyModel() != nullptr) return;
  // Only Qt's own dialog can be told; a desktop's native one speaks the desktop's language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new TProgramLanguageFiles(&dialog));
}

int TModalSeam::Exec(QDialog& dialog) {
  if (auto* files = qobject_cast<QFileDialog*>(&dialog)) FollowProgramLanguage(*files);
  TSeamState& s = State();
  if (!s.answers.empty()) {
    THandler handler = std::move(s.answers.front());
    s.answers.pop_front();
    const int result = handler(dialog);
    dialog.setResult(result);
    if (dialog.isVisible()) dialog.hide();
    return result;
  }
  if (s.strict) {
    QString what = dialog.objectName() + " \"" + dialog.windowTitle() + "\"";
    // A message box says what it was about.
    if (const auto* message = dialog.findChild<QLabel*>(QStringLiteral("MainMessage")))
      what += ": " + message->text();
    s.unanswered << what;
    dialog.setResult(2);
    return 2;
  }
  return dialog.exec();
}

void TModalSeam::SetNextAnswer(int result) {
  State().answers.push_back([result](QDialog&) { return result; });
}

void TModalSeam::SetNextHandler(THandler handler) { State().answers.push_back(std::move(handler)); }

int TModalSeam::PendingAnswers() { return static_cast<int>(State().answers.size()); }

void TModalSeam::ClearAnswers() { State().answers.clear(); }

void TModalSeam::SetStrict(bool strict) { State().strict = strict; }

QStringList TModalSeam::TakeUnanswered() {
  QStringList list;
  list.swap(State().unanswered);
  return list;
}
