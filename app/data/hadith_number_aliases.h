#pragma once

#include <QString>
#include <QStringList>

// Hadith numbers as the editions print them: "272, 273", "8 a", "546 b-d",
// "1697/1698 a", "5709-5712". A record labelled so is also found by each
// number it carries ("273"), alone or with its letter ("8a").

// The lookup keys a label carries: each number, and each number with its
// variant letter, in lookup-key form; empty when the label does not follow
// the pattern (it is then found by its exact text only).
QStringList hadithNumberAliases(const QString& label);

// A typed number in the form of those keys: no white space, ASCII digits,
// lower-case letters ("٨ A" -> "8a").
QString hadithNumberLookupKey(const QString& typed);
