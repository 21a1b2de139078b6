#pragma once

#include <QList>
#include <optional>

#include "data/models.h"
#include "ui/widgets/page_scaffold.h"

class ActionChip;
class AppSettings;
class ChoiceChip;
class HadithCardList;
class InfoPill;
class OrvaneDatabase;
class QLabel;

// Pushes the page of `narrator` on the navigator that shows `from`.
void openNarrator(QWidget* from, OrvaneDatabase& database, AppSettings& settings, const NarratorRecord& narrator);
// Looks the narrator up and pushes the page when found; an unknown id, or a
// database that cannot answer, does nothing.
void openNarratorById(QWidget* from, OrvaneDatabase& database, AppSettings& settings, qint64 narratorId);

// The page of one narrator: the biography card with the counts per
// collection, the most frequent teachers and students (each opens its own
// page on top), and the narrated hadiths filtered by collection, read a page
// at a time as the reader scrolls down to them.
class NarratorDetailScreen : public PageScaffold {
  Q_OBJECT

 public:
  static constexpr int kRelationChips = 20;

  NarratorDetailScreen(OrvaneDatabase& database, AppSettings& settings, const NarratorRecord& narrator,
                       QWidget* parent = nullptr);

  const NarratorRecord& narrator() const { return narrator_; }
  std::optional<qint64> collectionFilter() const { return _collectionId; }
  const QList<HadithRecord>& hadiths() const { return _hadiths; }

  const QList<QLabel*>& bioFields() const { return bioFields_; }
  QLabel* biography() const { return biography_; }  // null without bio_ar and grade_ar
  const QList<InfoPill*>& countChips() const { return countChips_; }
  const QList<ActionChip*>& teacherChips() const { return teacherChips_; }
  const QList<ActionChip*>& studentChips() const { return studentChips_; }
  const QList<ChoiceChip*>& filterChips() const { return filterChips_; }
  HadithCardList* hadithList() const { return list_; }

 private:
  struct FilterChoice {
    std::optional<qint64> collectionId;
    ChoiceChip* chip;
  };

  QWidget* buildHeader();
  QWidget* buildBioCard();
  void addRelations(QWidget* header, const QString& title, const QList<NarratorRelation>& relations,
                    QList<ActionChip*>& chips);
  QWidget* buildFilterRow();
  void selectCollection(std::optional<qint64> collectionId);
  void _loadHadiths();
  void _openNarrator(qint64 narratorId);
  void redrawFilter();
  void loadMoreNearTheEnd();

  OrvaneDatabase& database_;
  AppSettings& settings_;
  const NarratorRecord narrator_;

  QList<NarratorRelation> _teachers;
  QList<NarratorRelation> _students;
  std::optional<qint64> _collectionId;
  QList<HadithRecord> _hadiths;  // the pages read so far
  bool hasMore_ = false;         // the last page was full
  bool loadingMore_ = false;

  QList<QLabel*> bioFields_;
  QLabel* biography_ = nullptr;
  QList<InfoPill*> countChips_;
  QList<ActionChip*> teacherChips_;
  QList<ActionChip*> studentChips_;
  QList<ChoiceChip*> filterChips_;
  QList<FilterChoice> filterChoices_;
  HadithCardList* list_;
};
