// The normaliser, the match-query builder and highlighting on any text: no
// memory error, and the properties every caller relies on hold.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/arabic_norm.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

// Only ASCII digits and the kept Arabic letters, in words separated by one space.
bool isNormalisedForm(const QString& text) {
  if (text.isEmpty()) return true;
  if (text.front() == u' ' || text.back() == u' ') return false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit == u' ') {
      if (text[i - 1] == u' ') return false;
      continue;
    }
    const bool digit = unit >= u'0' && unit <= u'9';
    const bool letter = unit >= 0x0621 && unit <= 0x064A && !(unit >= 0x0622 && unit <= 0x0626) && unit != 0x0629 &&
                        unit != 0x0640 && unit != 0x0649;
    if (!digit && !letter) return false;
  }
  return true;
}

void check(const QString& text, const QString& query) {
  const QString normalized = normalizeArabic(text);
  require(isNormalisedForm(normalized));
  require(normalizeArabic(normalized) == normalized);

  for (const bool prefix : {true, false}) {
    QString match = buildSafeFtsQuery(text, prefix);
    if (match.endsWith(u'*')) {
      require(prefix);
      match.chop(1);
    }
    require(isNormalisedForm(match));
    require(match.split(u' ', Qt::SkipEmptyParts).size() <= kMaxFtsQueryWords);
  }

  QString joined;
  for (const HighlightRun& run : buildHighlightedSpans(text, query)) joined += run.text;
  require(joined == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Half the runs read the bytes as UTF-16 so that lone surrogates and every
  // code unit are reached; the others as UTF-8, the way typed text arrives.
  QString text;
  if (size % 2 == 1 && size > 1) {
    text = QString(reinterpret_cast<const QChar*>(data + 1), qsizetype((size - 1) / 2));
  } else {
    text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  }
  const qsizetype cut = text.size() / 3;
  check(text.mid(cut), text.left(cut));
  return 0;
}
