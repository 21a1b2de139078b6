#pragma once

#include <QString>
#include <optional>

// Drops one light prefix (a form of the article, or one leading letter such as
// و or ب) from each normalised word of the query, so that a word typed with it
// still reaches its glossary entry. Absent when no word changed.
std::optional<QString> stripLightArabicPrefixes(const QString& query);
