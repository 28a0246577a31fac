#pragma once
// Mnemonics (Alt+letter) of captions: the letter after the one "&" ("&&" is a plain "&"), the
// caption without it for hints, and a free letter for a caption that has none.
#include <QChar>
#include <QSet>
#include <QString>

// The caption's mnemonic in lower case; null when it has none.
QChar MnemonicOf(const QString& caption);
// The caption as a hint shows it: "&&" as "&", the marker of the mnemonic dropped.
QString WithoutMnemonic(const QString& caption);
// The caption with a mnemonic not in `used` (which then holds it): the first free letter that
// starts a word, else any free letter; unchanged when it has one or no letter is free.
QString WithFreeMnemonic(const QString& caption, QSet<QChar>& used);
