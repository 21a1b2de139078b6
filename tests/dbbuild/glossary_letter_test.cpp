#include <gtest/gtest.h>

#include "dbbuild/glossary_letter.h"

namespace {

TEST(GlossaryLetter, IsTheFirstLetterWithAlefFormsUnderHamzatedAlef) {
  struct Case {
    const char* headword;
    const char* letter;
  } cases[] = {
      {"أثر", "أ"},
      {"إِسْنَاد", "أ"},     // alef with hamza below, vocalised
      {"آحاد", "أ"},        // alef with madda
      {"ٱلْبِضْع", "أ"},     // alef wasla
      {"الحديث", "أ"},      // bare alef: the article is part of the headword
      {"ـبَاب", "ب"},        // tatweel and vowel marks before the letter
      {"«شُعْبَة»", "ش"},    // punctuation before the letter
      {"ءَامَنَ", "ء"},       // a lone hamza is no alef form
      {"يقين", "ي"},
      {"123", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(glossaryLetter(QString::fromUtf8(c.headword)), QString::fromUtf8(c.letter)) << c.headword;
}

}  // namespace
