#pragma once

#include <QString>
#include <QTextDocument>

// A tooltip for text from data (a URL, a name). Qt renders a tooltip as rich
// text whenever it looks like HTML, so "<img src=...>" in a catalog would show
// a picture from disk: the text is escaped into rich text that shows it as it is.
inline QString plainToolTip(const QString& text) {
  return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}
