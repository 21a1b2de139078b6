#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "data/models.h"

class ActionChip;
class AppSettings;
class ChoiceChip;
class DictionaryEntryCard;
class FlowLayout;
class VirtualCardList;
class OrvaneDatabase;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;
class TextField;

// The glossary section: a search over every entry run 180 ms after the last
// edit (or at once on Enter or the clear button), chips that restrict it to
// one glossary, an alphabet home with a card per glossary and a chip per
// letter, and a letter's entries in pages of 60. Lists change only when a
// database call returns; a failed call leaves the screen as it was.
class DictionaryScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDebounceMs = 180;
  static constexpr int kPageSize = 60;

  DictionaryScreen(OrvaneDatabase& database, AppSettings& settings, const QString& initialQuery = QString(),
                   QWidget* parent = nullptr);

  // Puts text in the field and searches at once, as Enter would.
  void searchFor(const QString& text);
  // Opens a letter's first page, as its chip would.
  void openLetter(const QString& letter);

  enum class Mode { home, letter, search, nothingFound };
  Mode mode() const;
  // Whether the list holds the results of a search (not an open letter).
  bool showsSearchResults() const;

  TextField* searchField() const { return field_; }
  const QList<ChoiceChip*>& dictionaryChips() const { return dictionaryChips_; }  // "الكل" first
  ActionChip* openLetterChip() const { return letterChip_; }
  const QList<ActionChip*>& letterChips() const { return letterChips_; }
  QLabel* summaryLabel() const { return summary_; }
  QLabel* notFoundLabel() const { return notFound_; }
  QWidget* alphabetHome() const { return home_; }
  VirtualCardList* entryList() const { return list_; }
  QWidget* loadMoreButton() const;
  // The entry cards in and near the view, in order.
  QList<DictionaryEntryCard*> entryCards() const;

  const QList<DictionaryEntry>& entries() const { return _entries; }
  const QList<DictionaryLetterCount>& letters() const { return _letters; }
  std::optional<QString> selectedLetter() const { return _selectedLetter; }
  std::optional<qint64> selectedDictionaryId() const { return _selectedDictionaryId; }
  bool hasMore() const { return _hasMore; }

 private:
  void _refreshLetters();
  void _loadLetter(const QString& letter, bool reset);
  void _onQueryChanged(const QString& text);
  void _runSearch(const QString& text);
  void _selectDictionaryFilter(std::optional<qint64> dictionaryId);
  void closeLetter();
  void openEntry(const DictionaryEntry& entry);

  QWidget* buildFilterRow();
  QWidget* buildAlphabetHome();
  void rebuildLetterChips();
  void showEntries(bool replaced);
  void showCurrentBody();
  void redraw();

  OrvaneDatabase& database_;
  AppSettings& settings_;

  QTimer* _debounce;
  QString debouncedText_;
  QList<DictionaryInfo> _dictionaries;
  std::optional<qint64> _selectedDictionaryId;
  std::optional<QString> _selectedLetter;
  QList<DictionaryLetterCount> _letters;
  QList<DictionaryEntry> _entries;
  bool _hasMore = false;
  qint64 _searchMillis = 0;

  TextField* field_;
  QList<ChoiceChip*> dictionaryChips_;
  ActionChip* letterChip_;
  QLabel* summary_;
  QStackedWidget* body_;
  QWidget* home_;
  FlowLayout* letterFlow_;
  QWidget* letterBox_;
  QList<ActionChip*> letterChips_;
  VirtualCardList* list_;
  QLabel* notFound_;
};
