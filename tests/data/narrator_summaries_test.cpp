/*
 * Exercises NarratorSummaries, which is filled by add calls, sealed by finish and then read
 * through find. Rows arrive unsorted and repeat an id, and lookups must behave as a map where the
 * later row for an id replaces the earlier one.
 */
#include <gtest/gtest.h>

#include "data/narrator_summaries.h"

namespace {

// Rows may come in any order and repeat an id; the cache answers as a map
// filled row by row would.
TEST(NarratorSummariesTest, AnswersAsAMapFilledRowByRow) {
  NarratorSummaries summaries;
  summaries.add(40, "مالك بن أنس", QByteArrayView("السابعة"), QByteArrayView("179"), "thiqah");
  summaries.add(7, "أبو هريرة", std::nullopt, std::nullopt, "sahabi");
  // This second row for id 40 has no death year, and find returns none rather than the first row's
  // "179". A later row therefore replaces the whole record instead of merging fields.
  summaries.add(40, "الإمام مالك", QByteArrayView("السابعة"), std::nullopt, "thiqah");
  summaries.add(12, "نافع", QByteArrayView("الثالثة"), QByteArrayView("117"), "thiqah");
  summaries.finish();

  EXPECT_EQ(summaries.size(), 4);
  const std::optional<NarratorSummary> malik = summaries.find(40);
  ASSERT_TRUE(malik);
  EXPECT_EQ(malik->display_name_ar, "الإمام مالك") << "the later row under an id wins";
  EXPECT_EQ(malik->tabaqa_ar, QString("السابعة"));
  EXPECT_EQ(malik->death_hijri, std::nullopt);

  const std::optional<NarratorSummary> abuHurayra = summaries.find(7);
  ASSERT_TRUE(abuHurayra);
  EXPECT_EQ(abuHurayra->display_name_ar, "أبو هريرة");
  EXPECT_EQ(abuHurayra->tabaqa_ar, std::nullopt);
  EXPECT_EQ(abuHurayra->grade_tier, "sahabi");

  const std::optional<NarratorSummary> nafi = summaries.find(12);
  ASSERT_TRUE(nafi);
  EXPECT_EQ(nafi->display_name_ar, "نافع");
  EXPECT_EQ(nafi->death_hijri, QString("117"));

  // Absent ids include 8 and 41, next to stored ids, as well as 0 and a negative id.
  for (const qint64 unknown : {0LL, 8LL, 41LL, -1LL}) EXPECT_FALSE(summaries.find(unknown)) << unknown;
  // A default-constructed cache that was never filled or finished still answers find with nothing.
  EXPECT_FALSE(NarratorSummaries().find(1)) << "an empty cache";
}

}  // namespace
