#pragma once

#include "data/models.h"
#include "ui/widgets/page_scaffold.h"

class AppSettings;
class IconButton;
class InfoPill;
class QLabel;
class ReadingText;

// What the entry page's copy action puts on the clipboard: headword
// (glossary title), a line feed, and the whole definition.
QString dictionaryEntryFullCopyText(const DictionaryEntry& entry);

// One glossary entry on a page of its own: the glossary's title, the
// headword with its root and letter, and the whole definition as selectable
// text. Font controls and a copy action in the top bar.
class DictionaryEntryDetailScreen : public PageScaffold {
  Q_OBJECT

 public:
  static constexpr int kCopyMessageMs = 4000;

  DictionaryEntryDetailScreen(const DictionaryEntry& entry, AppSettings& settings, QWidget* parent = nullptr);

  const DictionaryEntry& entry() const { return entry_; }
  void copyEntry();

  IconButton* copyButton() const { return copy_; }
  QLabel* headwordLabel() const { return headword_; }
  InfoPill* rootChip() const { return root_; }
  InfoPill* letterChip() const { return letter_; }
  ReadingText* definitionText() const { return definition_; }

 private:
  void applyFonts();
  void applyHeadwordFont();

  const DictionaryEntry entry_;
  AppSettings& settings_;
  IconButton* copy_;
  QLabel* headword_;
  InfoPill* root_ = nullptr;
  InfoPill* letter_;
  ReadingText* definition_;
};
