// Ibn al-Jawzi's Gharib al-Hadith in the bundled database: entries picked by
// hand from the source text, found as a reader looking up a word of a hadith
// finds them (over every glossary, as the lookup page searches).
#include "bundled/bundled_db.h"

namespace {

struct HandPickedEntry {
  const char* headword;
  const char* letter;
  std::optional<const char*> root;
  const char* definitionStart;
};

const HandPickedEntry kHandPicked[] = {
    {"مؤزرا", "أ", "أزر", "وقال ورقة بن نوفل إن يدركني يومك أنصرك نصرا مؤزرا أي بالغا."},
    {"أزيز", "أ", std::nullopt, "في الحديث ولجوفه أزيز أي خنين من الخوف والخنين بالخاء المعجمة صوت البكاء.\nقال شمر"},
    {"الأزم", "أ", "أزم", "قال عمر للحارث بن كلدة ما الدواء قال الأزم يعني الحمية."},
    // The manuscript marker inside the paragraph is gone.
    {"أزدهر", "أ", std::nullopt, "في الحديث أزدهر بهذا أي احتفظ به."},
    // A paragraph that a page break cut in two is whole again.
    {"إزرة", "أ", "أزر", "وسئل عثمان عن قصر ثوبه فقال هكذا إزرة صاحبنا والإزرة الحالة مثل الركبة والجلسة."},
    // The verse the author quotes stays with the word, on a line of its own.
    {"البازلة", "ب", std::nullopt,
     "وقضى في البازلة وهي التي تبزل اللحم أي تشقه قال أبو طالب يعاتب قريشا.\n"
     "(كذبتم وبيت الله يبزى محمد ... ولما نطاعن دونه وتناضل)\nأي يقهر ويستذل."},
    // The letter whose book heading the source lacks.
    {"غبا", "غ", std::nullopt, "قله زر غبا الغب من أوراد الإبل"},
};

TEST_F(BundledDatabase, GharibOfIbnAlJawziIsAWholeGlossary) {
  const QList<DictionaryInfo> dictionaries = db_->getDictionaries();
  const auto gharib = std::find_if(dictionaries.begin(), dictionaries.end(),
                                   [](const DictionaryInfo& d) { return d.slug == "gharib-ibn-al-jawzi"; });
  ASSERT_NE(gharib, dictionaries.end());
  EXPECT_EQ(gharib->title_ar, "غريب الحديث");
  EXPECT_EQ(gharib->author_ar, "ابن الجوزي");
  EXPECT_EQ(gharib->author_death_hijri, 597);
  EXPECT_GE(gharib->entry_count, 6000);
  EXPECT_EQ(db_->getDictionaryLetters(gharib->id).size(), 28);
  // The two glossaries written for the app stay beside it.
  EXPECT_EQ(dictionaries.size(), 3);
}

TEST_F(BundledDatabase, HandPickedGharibEntriesAreFoundByTheirWord) {
  for (const HandPickedEntry& picked : kHandPicked) {
    SCOPED_TRACE(picked.headword);
    const QList<DictionaryEntry> hits = db_->searchDictionary(QString::fromUtf8(picked.headword), std::nullopt);
    const auto entry = std::find_if(hits.begin(), hits.end(), [&](const DictionaryEntry& e) {
      return e.dictionary_slug == "gharib-ibn-al-jawzi" && e.headword_ar == QString::fromUtf8(picked.headword);
    });
    ASSERT_NE(entry, hits.end());
    EXPECT_EQ(entry->letter_ar, QString::fromUtf8(picked.letter));
    EXPECT_EQ(entry->root_ar, picked.root ? std::optional<QString>(QString::fromUtf8(*picked.root)) : std::nullopt);
    EXPECT_TRUE(entry->definition_ar.startsWith(QString::fromUtf8(picked.definitionStart)))
        << entry->definition_ar.toStdString();
    EXPECT_EQ(entry->dictionary_title_ar, "غريب الحديث");
  }
}

}  // namespace
