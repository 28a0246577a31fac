#pragma once
// Letter case of UTF-8 texts, for comparisons and searches that do not regard it: Latin and
// Cyrillic capitals folded to small letters, every other character as it is.
#include <string>

// The same letters folded to lower case; the byte length does not change.
std::string FoldCase(const std::string& utf8);
// Comparison without regard to case of Latin and Cyrillic letters.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);
