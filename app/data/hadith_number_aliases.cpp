/*
 * Turns printed hadith labels into lookup keys, and typed numbers into the same form. Each
 * comma-separated part of a label is matched by one pattern for numbers and a letter range, and a
 * letters-only part borrows the previous part's numbers. Each number is emitted bare and with each
 * of its letters, keeping only the first occurrence of a key.
 */
#include "data/hadith_number_aliases.h"

#include <QRegularExpression>

namespace {

// A numbered range longer than this is taken for a typing error, not expanded.
const int kMaxNumberRange = 50;

struct Part {
  QList<int> numbers;
  QStringList letters;
};

// Letters count from 1: "a" is 1, "z" 26, "aa" 27 and "ba" 53. lettersOf inverts this, so the
// range z-ab runs z, aa, ab.
int letterIndex(const QString& letters) {
  if (letters.size() == 1) return letters[0].unicode() - 'a' + 1;
  return 26 * (letters[0].unicode() - 'a' + 1) + letters[1].unicode() - 'a' + 1;
}

QString lettersOf(int index) {
  if (index <= 26) return QString(QChar('a' + index - 1));
  return QString(QChar('a' + (index - 1) / 26 - 1)) + QChar('a' + (index - 1) % 26);
}

// One comma-separated part; a part without a number keeps `previous` numbers.
bool parsePart(const QString& text, const QList<int>& previous, Part& part) {
  static const QRegularExpression pattern(
      QStringLiteral("^(?:(\\d{1,5})(?:([/-])(\\d{1,5}))?)?\\s*(?:([a-z]{1,2})(?:-([a-z]{1,2}))?)?$"));
  const QRegularExpressionMatch match = pattern.match(text.trimmed());
  // A part needs a number or letters, so the empty part in "272," rejects the whole label.
  if (!match.hasMatch() || (match.captured(1).isEmpty() && match.captured(4).isEmpty())) return false;
  if (match.captured(1).isEmpty()) {
    if (previous.isEmpty()) return false;
    part.numbers = previous;
  } else {
    const int first = match.captured(1).toInt();
    part.numbers = {first};
    // "/" adds the second number as written, in either order; "-" fills the span, so 5709-5712
    // gives four numbers.
    if (match.captured(2) == QLatin1String("/")) {
      part.numbers.append(match.captured(3).toInt());
    } else if (match.captured(2) == QLatin1String("-")) {
      const int last = match.captured(3).toInt();
      if (last <= first || last > first + kMaxNumberRange) return false;
      for (int n = first + 1; n <= last; ++n) part.numbers.append(n);
    }
  }
  if (!match.captured(4).isEmpty()) {
    const int from = letterIndex(match.captured(4));
    const int to = match.captured(5).isEmpty() ? from : letterIndex(match.captured(5));
    if (to < from) return false;
    for (int i = from; i <= to; ++i) part.letters.append(lettersOf(i));
  }
  return true;
}

}  // namespace

QStringList hadithNumberAliases(const QString& label) {
  QStringList keys;
  QList<int> numbers;
  // Numbers carry over between parts: in "8 a, b" the second part reuses 8, giving the keys 8, 8a
  // and 8b.
  for (const QString& text : label.split(QLatin1Char(','))) {
    Part part;
    if (!parsePart(text, numbers, part)) return {};
    numbers = part.numbers;
    for (int number : part.numbers) {
      const QString bare = QString::number(number);
      if (!keys.contains(bare)) keys.append(bare);
      for (const QString& letters : part.letters) {
        if (!keys.contains(bare + letters)) keys.append(bare + letters);
      }
    }
  }
  return keys;
}

QString hadithNumberLookupKey(const QString& typed) {
  QString key;
  key.reserve(typed.size());
  for (const QChar c : typed) {
    const char16_t u = c.unicode();
    if (c.isSpace()) continue;
    if (u >= 0x0660 && u <= 0x0669) key.append(QChar('0' + (u - 0x0660)));
    else if (u >= 0x06F0 && u <= 0x06F9) key.append(QChar('0' + (u - 0x06F0)));
    else key.append(c.toLower());
  }
  return key;
}
