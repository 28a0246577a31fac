// Shortening a line to its room without ever cutting a number: words lose letters, longest first,
// and a word that holds a digit (a factory number, a version, a port) stays whole.
#include <QLabel>
#include <QStringList>
#include <QTest>

#include "gui/ix/ElideWords.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// Every character one unit wide.
int Count(const QString& text) { return static_cast<int>(text.size()); }

QStringList WordsWithDigits(const QString& text) {
  QStringList words;
  for (const QString& word : text.split(QLatin1Char(' ')))
    for (const QChar c : word)
      if (c.isDigit()) {
        words << word;
        break;
      }
  return words;
}

}  // namespace

class ElideWordsTest : public QObject {
  Q_OBJECT

 private slots:
  void numbersAreNeverCut() {
    struct TCase {
      QString text;
      int room;
      QString expected;  // empty: only the rules are checked
    };
    const TCase cases[] = {
        {QStringLiteral("Успешно: №880001, v06.40"), 100, QStringLiteral("Успешно: №880001, v06.40")},
        {QStringLiteral("Успешно: №880001"), 12, QStringLiteral("Ус…: №880001")},
        {QStringLiteral("Ответил прибор: Tarvik-8.80L, заводской №880001, RS232"), 44, {}},
        {QStringLiteral("Чтение из прибора №880001: Успешно, 14.12.2026 10:05:10"), 45, {}},
        // Nothing shorter can be made: every word is down to a letter, the numbers whole.
        {QStringLiteral("Интерфейс RS232 порт 2"), 5, QStringLiteral("И… RS232 п… 2")},
    };
    for (const TCase& c : cases) {
      const QString shown = ElideWords(c.text, Count, c.room);
      if (!c.expected.isEmpty()) QCOMPARE(shown, c.expected);
      QCOMPARE(WordsWithDigits(shown), WordsWithDigits(c.text));
      QCOMPARE(shown.split(QLatin1Char(' ')).size(), c.text.split(QLatin1Char(' ')).size());
      if (c.expected.isEmpty()) QVERIFY2(Count(shown) <= c.room, qPrintable(shown));
    }
  }

  // The label keeps its whole text as its hint and shows as much as its width allows.
  void theLabelShortensOnResizeAndKeepsTheWholeText() {
    TWordElidingLabel label;
    label.show();
    const QString text = QStringLiteral("Ответил прибор: Tarvik-8.80L, заводской №880001, интерфейс RS232");
    label.resize(label.fontMetrics().horizontalAdvance(text) + 40, 20);
    label.SetFullText(text);
    QCOMPARE(label.text(), text);
    QVERIFY(!label.Elided());
    label.resize(label.fontMetrics().horizontalAdvance(text) / 2, 20);
    QVERIFY(label.Elided());
    QCOMPARE(label.toolTip(), text);
    QCOMPARE(WordsWithDigits(label.text()), WordsWithDigits(text));
    QVERIFY(label.text().contains(kEllipsis));
  }
};

KONFIG_GUI_TEST(ElideWordsTest)
#include "ElideWordsTest.moc"
