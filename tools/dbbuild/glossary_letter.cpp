/*
 * Picks the letter a glossary headword is filed under by scanning its text with vowel marks
 * stripped. The first alef form found maps to U+0623; any other letter in U+0621–U+064A except
 * U+0640 is kept as found.
 */
#include "glossary_letter.h"

#include "core/arabic_norm.h"

namespace {

constexpr char16_t kAlefHamzaAbove = 0x0623;

bool isArabicLetter(char16_t c) { return c >= 0x0621 && c <= 0x064A && c != 0x0640; }

bool isAlefForm(char16_t c) { return c == 0x0627 || c == 0x0623 || c == 0x0625 || c == 0x0622 || c == 0x0671; }

}  // namespace

QString glossaryLetter(const QString& headword) {
  for (QChar ch : stripTashkil(headword)) {
    const char16_t c = ch.unicode();
    if (isAlefForm(c)) return QString(QChar(kAlefHamzaAbove));
    if (isArabicLetter(c)) return QString(ch);
  }
  return {};
}

bool isSingleArabicLetter(const QString& text) { return text.size() == 1 && isArabicLetter(text[0].unicode()); }
