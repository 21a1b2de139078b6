#pragma once

#include <QString>
#include <ostream>

// Failure messages show texts as UTF-8 rather than as lists of code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
