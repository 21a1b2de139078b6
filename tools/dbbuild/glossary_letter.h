#pragma once

#include <QString>

// The letter a glossary entry is filed under: the headword's first Arabic
// letter once vowel marks are removed, with every alef form (ا أ إ آ ٱ) filed
// under "أ", the alphabet's first letter. Empty when the headword holds no
// Arabic letter.
QString glossaryLetter(const QString& headword);

// Whether text is one Arabic letter (U+0621–U+064A), as letter_ar must be.
bool isSingleArabicLetter(const QString& text);
