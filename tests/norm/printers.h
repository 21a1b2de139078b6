/*
 * Teaches GoogleTest to print QString and HighlightRun values in failure messages: visible
 * characters go out as UTF-8, while controls, spaces, format characters, non-spacing marks and
 * surrogate units each show as their code.
 */
#pragma once

#include "core/arabic_norm.h"

#include <QString>

#include <ostream>

// Readable failure messages: Arabic as UTF-8, anything invisible as U+XXXX.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"';
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    const bool visible = unit > 0x20 && unit != 0x7F && !c.isSurrogate() && !c.isSpace() &&
                         c.category() != QChar::Other_Format && c.category() != QChar::Mark_NonSpacing;
    if (visible) {
      *out << QString(c).toStdString();
    } else {
      *out << QString::asprintf("<U+%04X>", unit).toStdString();
    }
  }
  *out << '"';
}

inline void PrintTo(const HighlightRun& run, std::ostream* out) {
  *out << (run.highlighted ? "highlighted " : "base ");
  // A run prints as its kind and then its quoted text, for example base "ab".
  PrintTo(run.text, out);
}
