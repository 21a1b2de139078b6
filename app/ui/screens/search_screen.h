#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "data/models.h"

class AppSettings;
class ActionChip;
class ChoiceChip;
class HadithCardList;
class OrvaneDatabase;
class QLabel;
class ReadingText;
class QStackedWidget;
class QTimer;
class TextField;

// The search section: a field searched 180 ms after the last edit (or at
// once on Enter, a chip, an example or the clear button), the collection
// filter, the sanad switch, the result summary and the result cards.
// Results change only when a search returns; a failed search keeps them.
class SearchScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDebounceMs = 180;
  static constexpr int kResultLimit = 60;

  SearchScreen(OrvaneDatabase& database, AppSettings& settings, QWidget* parent = nullptr);

  // Puts text in the field and searches at once, as Enter would.
  void searchFor(const QString& text);

  TextField* searchField() const { return field_; }
  const QList<ChoiceChip*>& collectionChips() const { return collectionChips_; }
  ChoiceChip* sanadChip() const { return sanadChip_; }
  const QList<ActionChip*>& exampleChips() const { return exampleChips_; }
  QLabel* summaryLabel() const { return summary_; }
  HadithCardList* resultList() const { return results_; }
  QWidget* introduction() const { return intro_; }
  // Null until a search has found nothing.
  QLabel* noResultsLabel() const { return noResults_; }
  const QList<HadithRecord>& results() const { return _results; }
  std::optional<qint64> collectionFilter() const { return _collectionId; }

 private:
  void _onQueryChanged(const QString& text);
  void _runSearch(const QString& text);
  void _selectExample(const QString& text);
  void selectCollection(std::optional<qint64> collectionId);
  void redraw();
  QLabel* noResultsLabel_();
  QWidget* buildFilterRow();
  QWidget* buildIntroduction();
  void applyTheme();

  OrvaneDatabase& database_;
  AppSettings& settings_;

  QTimer* _debounce;
  QString debouncedText_;
  std::optional<qint64> _collectionId;
  QList<HadithRecord> _results;
  qint64 _elapsedMs = 0;
  bool resultsReplaced_ = false;
  QString highlight_;

  TextField* field_;
  QList<ChoiceChip*> collectionChips_;
  ChoiceChip* sanadChip_;
  QList<ActionChip*> exampleChips_;
  QLabel* summary_;
  QStackedWidget* body_;
  QWidget* intro_;
  ReadingText* introText_;
  QLabel* noResults_ = nullptr;
  HadithCardList* results_;
};
