// Shortening a "/" path for the status bar: folders go from the front, then "...", then only the
// file name is left.
#include <QTest>

#include "gui/shell/MinimizeName.h"
#include "tests/gui/support/GuiTest.h"

class MinimizeNameTest : public QObject {
  Q_OBJECT

 private slots:
  // In each row the width is the exact length of the text shown. The path is 40 characters,
  // "/.../user/…" is 39, "/.../Документы/…" is 34 and the name alone is 19. At 23, ".../" plus the
  // name fits, but "/.../" plus the name does not.
  void foldersGoFromTheFront_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("shown");
    const QString path = QStringLiteral("/home/user/Документы/site_все.tarvik880c");
    QTest::newRow("fits") << path << 100 << path;
    QTest::newRow("first folder cut")
        << path << 39 << QStringLiteral("/.../user/Документы/site_все.tarvik880c");
    QTest::newRow("second folder cut") << path << 34 << QStringLiteral("/.../Документы/site_все.tarvik880c");
    QTest::newRow("every folder cut") << path << 30 << QStringLiteral("/.../site_все.tarvik880c");
    QTest::newRow("dots without the root") << path << 23 << QStringLiteral(".../site_все.tarvik880c");
    QTest::newRow("file name only") << path << 20 << QStringLiteral("site_все.tarvik880c");
    QTest::newRow("relative") << QStringLiteral("ab/b/c.txt") << 9 << QStringLiteral(".../c.txt");
    // A name longer than the width is still returned whole ("c.txt" is 5 against 1). With no
    // folder to cut, no dots are added.
    QTest::newRow("root file") << QStringLiteral("/c.txt") << 1 << QStringLiteral("c.txt");
    QTest::newRow("bare name") << QStringLiteral("c.txt") << 1 << QStringLiteral("c.txt");
  }

  void foldersGoFromTheFront() {
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(QString, shown);
    // One unit per character keeps the cases readable.
    QCOMPARE(MinimizeName(
                 path, [](const QString& t) { return static_cast<int>(t.size()); }, width),
             shown);
  }

  void cuttingTheFirstFolder() {
    QCOMPARE(CutFirstDirectory(QStringLiteral("/a/b/")), QStringLiteral("/.../b/"));
    // Once the dots stand in, the folder after them is the one removed. An empty result means
    // there is nothing left to cut, as with a bare name or a prefix that is down to its dots.
    QCOMPARE(CutFirstDirectory(QStringLiteral("/.../b/")), QStringLiteral("/.../"));
    QCOMPARE(CutFirstDirectory(QStringLiteral("a/")), QStringLiteral(".../"));
    QCOMPARE(CutFirstDirectory(QStringLiteral("a")), QString());
    QCOMPARE(CutFirstDirectory(QStringLiteral(".../")), QString());
  }
};

KONFIG_GUI_TEST(MinimizeNameTest)
#include "MinimizeNameTest.moc"
