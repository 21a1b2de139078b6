/*
 * Maps grade-tier codes to an Arabic label and an ARGB colour through one table, formats a hadith
 * reference, and builds the glossary alphabet once. Any code missing from the table, including the
 * empty string, gets the unclassified entry.
 */
#include "data/models.h"

#include <array>

namespace {

struct GradeTier {
  const char* code;
  const char* labelAr;
  uint32_t color;
};

constexpr std::array<GradeTier, 6> kGradeTiers = {{
    {"prophet", "النبي ﷺ", 0xFF0D4F3C},
    {"compiler", "المصنف", 0xFF1F4E78},
    {"sahabi", "صحابي", 0xFF7C3AED},
    {"thiqah", "ثقة", 0xFF15803D},
    {"saduq", "صدوق", 0xFFD97706},
    {"weak", "ضعيف", 0xFFDC2626},
}};
// Its empty code is never matched, because tierFor returns this entry only as the fall-back.
constexpr GradeTier kUnclassifiedTier = {"", "غير محدد", 0xFF6B7280};

const GradeTier& tierFor(const QString& code) {
  for (const GradeTier& tier : kGradeTiers) {
    if (code == QLatin1String(tier.code)) return tier;
  }
  return kUnclassifiedTier;
}

}  // namespace

QString HadithRecord::formattedReference() const {
  return collection_title_ar + QStringLiteral(" — حديث رقم ") + hadith_number + QStringLiteral(" (") +
         book_title_ar + QStringLiteral(")");
}

const QList<QString>& dictionaryAlphabet() {
  // Built on the first call and cached in a function-local static, whose initialisation C++ makes
  // thread-safe.
  static const QList<QString> letters = [] {
    static constexpr std::array<char16_t, 28> kCodePoints = {
        0x0623, 0x0628, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E, 0x062F, 0x0630, 0x0631,
        0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0641,
        0x0642, 0x0643, 0x0644, 0x0645, 0x0646, 0x0647, 0x0648, 0x064A};
    QList<QString> list;
    for (char16_t codePoint : kCodePoints) list.append(QString(QChar(codePoint)));
    return list;
  }();
  return letters;
}

// The table holds UTF-8 literals, so the label is decoded with fromUtf8.
QString gradeTierLabelAr(const QString& tier) { return QString::fromUtf8(tierFor(tier).labelAr); }

uint32_t gradeTierColor(const QString& tier) { return tierFor(tier).color; }
