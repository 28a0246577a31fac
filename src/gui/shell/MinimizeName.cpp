/*
 * Shortens a slash-separated path against a measuring function by cutting leading folders one at a
 * time, keeping the file name whole.
 */
#include "gui/shell/MinimizeName.h"

QString CutFirstDirectory(QString folder) {
  const bool root = folder.startsWith(QLatin1Char('/'));
  if (root) folder.remove(0, 1);
  // A leading "..." from an earlier cut is dropped together with its slash, four characters.
  if (folder.startsWith(QLatin1Char('.'))) folder.remove(0, 4);
  const int slash = static_cast<int>(folder.indexOf(QLatin1Char('/')));
  if (slash >= 0)
    folder = QStringLiteral(".../") + folder.mid(slash + 1);
  else
    folder.clear();
  if (root) folder.prepend(QLatin1Char('/'));
  return folder;
}

QString MinimizeName(const QString& path, const std::function<int(const QString&)>& width, int maxWidth) {
  const int slash = static_cast<int>(path.lastIndexOf(QLatin1Char('/')));
  QString folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  QString result = folder + name;
  // Example: "/a/b/c.txt" tries "/.../b/c.txt", "/.../c.txt", ".../c.txt" and then "c.txt",
  // stopping at the first that fits.
  while (!folder.isEmpty() && width(result) > maxWidth) {
    if (folder == QStringLiteral("/.../")) {
      folder = QStringLiteral(".../");
    } else {
      const QString cut = CutFirstDirectory(folder);
      // A bare "/" cannot be cut further.
      folder = cut == folder ? QString() : cut;
    }
    result = folder + name;
  }
  return result;
}
