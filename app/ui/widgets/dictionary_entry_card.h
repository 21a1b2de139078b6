#pragma once

#include <QColor>
#include <QString>

#include "data/models.h"
#include "ui/widgets/card.h"

class AppSettings;
class IconButton;
class InfoPill;
class QLabel;
class ReadingText;

// Marker colour of a glossary by its slug: "nihaya" dark green, others brown.
QColor dictionaryMarkerColor(const QString& slug);

// What the card's copy button puts on the clipboard: headword — glossary
// title, a line feed, and the whole definition.
QString dictionaryEntryCopyText(const DictionaryEntry& entry);

// The definition as a card previews it: whole up to 420 UTF-16 units,
// otherwise its first 420 followed by "...".
QString dictionaryDefinitionPreview(const QString& definition);

int cardHeadwordPixelSize(double fontSize);    // fontSize + 2, within 20 to 36
int detailHeadwordPixelSize(double fontSize);  // fontSize + 4, within 22 to 38

// One glossary entry in a list: the glossary badge, the root badge and the
// copy button, the headword, and the start of the definition with the words
// of the current search marked. Clicking anywhere else (or Enter while
// focused) emits tapped(). Follows the settings and the theme by itself.
class DictionaryEntryCard : public Card {
  Q_OBJECT

 public:
  static constexpr int kPreviewLimit = 420;
  static constexpr int kCopyMessageMs = 4000;

  DictionaryEntryCard(const DictionaryEntry& entry, AppSettings& settings, const QString& highlightQuery = QString(),
                      QWidget* parent = nullptr);

  const DictionaryEntry& entry() const { return entry_; }
  void setHighlightQuery(const QString& query);
  void copyEntry();

  InfoPill* dictionaryBadge() const { return dictionaryBadge_; }
  InfoPill* rootBadge() const { return rootBadge_; }
  IconButton* copyButton() const { return copy_; }
  QLabel* headwordLabel() const { return headword_; }
  ReadingText* definitionText() const { return definition_; }

 signals:
  void tapped();

 private:
  void applyTheme();
  void applyFonts();
  void applyDefinition();

  const DictionaryEntry entry_;
  AppSettings& settings_;
  QString highlightQuery_;
  InfoPill* dictionaryBadge_;
  InfoPill* rootBadge_ = nullptr;
  IconButton* copy_;
  QLabel* headword_;
  ReadingText* definition_;
};
