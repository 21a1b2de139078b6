#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

// A second rendition of the Arabic text rules, written step by step with
// ECMAScript regular expressions, to check the hand-written single pass.
// Strings hold one UTF-16 code unit per wchar_t, so lone surrogates survive
// and every expression sees code units, as the app does.

std::wstring referenceStripTashkil(const std::wstring& text);
std::wstring referenceNormalizeArabic(const std::wstring& text);
std::wstring referenceBuildSafeFtsQuery(const std::wstring& text, bool prefixLastToken);

// Each run: its text and whether it is highlighted.
std::vector<std::pair<std::wstring, bool>> referenceHighlightedSpans(const std::wstring& text,
                                                                     const std::wstring& query);

std::wstring codeUnitsOf(const QString& text);
QString fromCodeUnits(const std::wstring& units);
