/*
 * Tests the chain reader on hadith text against the real narrator lexicon from the source tree. It
 * covers how a record splits into routes of narrators and where the chain ends, and how an
 * ambiguous name is resolved from its neighbours. It also covers leaving a name unresolved when
 * nothing decides between candidates, giving no chain for malformed input, and splitting every
 * stored corpus record cleanly. One lexicon is loaded per suite and shared by the fixture tests. A
 * separate test builds a tiny lexicon from inline JSON to check how rule neighbours are matched.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <nlohmann/json.hpp>

#include "core/arabic_norm.h"
#include "isnad/chain_reader.h"
#include "isnad/isnad_reader.h"
#include "isnad/isnad_tokens.h"

namespace {

// The real lexicon: what it resolves to is part of what is tested.
class IsnadReaderTest : public ::testing::Test {
 protected:
  // The lexicon is loaded once from data/lexicon under the source-tree variable and lives until
  // TearDownTestSuite; each test builds its own reader over it.
  static void SetUpTestSuite() {
    lexicon_ = new NarratorLexicon(
        NarratorLexicon::load(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/data/lexicon")));
  }
  static void TearDownTestSuite() { delete lexicon_; }

  static QStringList written(const ResolvedRoute& route) {
    QStringList names;
    // Routes are compared as written names rather than lexicon indices. A link resolved to
    // kProphet is shown as one fixed word, since the texts refer to him in different ways.
    for (const ResolvedLink& link : route) names << (link.narrator == kProphet ? QStringLiteral("النبي") : link.mention.written);
    return names;
  }
  static QString keyOf(const ResolvedLink& link) {
    // A negative narrator index gives an empty key, so a failed resolution shows as a mismatch
    // rather than an out-of-range lookup.
    return link.narrator >= 0 ? lexicon_->at(link.narrator).key : QString();
  }

  static inline NarratorLexicon* lexicon_ = nullptr;
};

// One row of the routing table; what is only the label shown in the failure trace.
struct ChainCase {
  const char* what;
  const char* text;
  ChainKind kind;
  std::vector<std::vector<const char*>> routes;  // top down, without the compiler
  const char* matnStart;                          // what the text goes on with after the chain
};

TEST_F(IsnadReaderTest, ReadsRoutesAndSplitsOffTheChain) {
  // Each row isolates one way chains are written, and routes multiply wherever a step branches. In
  // "two teachers at one step", the two names joined by «و» give two routes that differ only in
  // their last entry. In "ح: a second chain joins the first", the first chain adds one route and
  // «يونس ومعمر» in the second splits it into two, giving three routes in reading order.
  const ChainCase cases[] = {
      {"connected, Prophet's words heard",
       "حَدَّثَنَا الْحُمَيْدِيُّ عَبْدُ اللَّهِ بْنُ الزُّبَيْرِ، قَالَ حَدَّثَنَا سُفْيَانُ، قَالَ حَدَّثَنَا يَحْيَى بْنُ "
       "سَعِيدٍ الأَنْصَارِيُّ، قَالَ أَخْبَرَنِي مُحَمَّدُ بْنُ إِبْرَاهِيمَ التَّيْمِيُّ، أَنَّهُ سَمِعَ عَلْقَمَةَ بْنَ "
       "وَقَّاصٍ اللَّيْثِيَّ، يَقُولُ سَمِعْتُ عُمَرَ بْنَ الْخَطَّابِ ـ رضى الله عنه ـ عَلَى الْمِنْبَرِ قَالَ سَمِعْتُ "
       "رَسُولَ اللَّهِ صلى الله عليه وسلم يَقُولُ إِنَّمَا الأَعْمَالُ بِالنِّيَّاتِ",
       ChainKind::Connected,
       {{"النبي", "عمر بن الخطاب", "علقمة بن وقاص الليثي", "محمد بن إبراهيم التيمي", "يحيى بن سعيد الأنصاري",
         "سفيان", "الحميدي عبد الله بن الزبير"}},
       " إِنَّمَا"},
      {"a story told by the Companion",
       "حدثنا عبد الله بن يوسف قال أخبرنا مالك عن هشام بن عروة عن أبيه عن عائشة أم المؤمنين رضي الله عنها أن "
       "الحارث بن هشام رضي الله عنه سأل رسول الله صلى الله عليه وسلم",
       ChainKind::Connected,
       {{"النبي", "عائشة أم المؤمنين", "أبيه", "هشام بن عروة", "مالك", "عبد الله بن يوسف"}},
       "أن الحارث"},
      {"the Companion tells of the Prophet: the report reaches him",
       "حدثنا عبدة بن عبد الله حدثنا حسين الجعفي عن زائدة حدثنا بيان بن بشر عن قيس بن أبي حازم حدثنا جرير قال "
       "خرج علينا رسول الله صلى الله عليه وسلم ليلة البدر",
       ChainKind::Connected,
       {{"النبي", "جرير", "قيس بن أبي حازم", "بيان بن بشر", "زائدة", "حسين الجعفي", "عبدة بن عبد الله"}},
       " خرج علينا"},
      {"a Companion's words after «قال» with no transmission word",
       "حدثنا أحمد بن صالح حدثنا عنبسة حدثنا يونس عن ابن شهاب قال ابن المسيب قال أبو هريرة أتي رسول الله صلى "
       "الله عليه وسلم ليلة أسري به",
       ChainKind::Connected,
       {{"النبي", "أبو هريرة", "ابن المسيب", "ابن شهاب", "يونس", "عنبسة", "أحمد بن صالح"}},
       " أتي رسول الله"},
      {"a name in the accusative after «سمع»",
       "حدثنا مالك بن إسماعيل حدثنا ابن عيينة عن عمرو سمع جابرا رضي الله عنه قال أتى النبي صلى الله عليه وسلم",
       ChainKind::Connected, {{"النبي", "جابرا", "عمرو", "ابن عيينة", "مالك بن إسماعيل"}}, " أتى النبي"},
      {"ح after the Prophet: a second chain to the same words",
       "حدثنا عبد الله بن مسلمة حدثنا حماد بن سلمة عن سهيل عن أبيه عن أبي هريرة قال قال رسول الله صلى الله عليه "
       "وسلم ح وحدثنا يحيى بن يحيى قال قرأت على مالك عن سهيل بن أبي صالح عن أبيه عن أبي هريرة أن رسول الله صلى "
       "الله عليه وسلم قال إذا قال الرجل هلك الناس",
       ChainKind::Connected,
       {{"النبي", "أبي هريرة", "أبيه", "سهيل", "حماد بن سلمة", "عبد الله بن مسلمة"},
        {"النبي", "أبي هريرة", "أبيه", "سهيل بن أبي صالح", "مالك", "يحيى بن يحيى"}},
       " إذا قال الرجل"},
      {"«سألت» names the teacher",
       "حدثنا أبو بكر بن أبي شيبة حدثنا عبد الله بن إدريس عن حصين عن هلال عن فروة بن نوفل قال سألت عائشة عن "
       "دعاء كان يدعو به رسول الله صلى الله عليه وسلم",
       ChainKind::Connected,
       {{"النبي", "عائشة", "فروة بن نوفل", "هلال", "حصين", "عبد الله بن إدريس", "أبو بكر بن أبي شيبة"}},
       "عن دعاء"},
      {"the student asks his teacher: «قلت لمالك حدثك»",
       "حدثنا يحيى بن يحيى قال قلت لمالك حدثك عامر بن عبد الله بن الزبير عن عمرو بن سليم الزرقي عن أبي قتادة أن "
       "رسول الله صلى الله عليه وسلم كان يصلي",
       ChainKind::Connected,
       {{"النبي", "أبي قتادة", "عمرو بن سليم الزرقي", "عامر بن عبد الله بن الزبير", "مالك", "يحيى بن يحيى"}},
       " كان يصلي"},
      {"«وعن نافع»: a second chain of the narrator who first said «عن»",
       "حدثنا إسحاق قال أخبرنا أبو أسامة قال عبيد الله حدثنا عن القاسم بن محمد عن عائشة وعن نافع عن ابن عمر أن "
       "رسول الله صلى الله عليه وسلم قال إن بلالا يؤذن بليل",
       ChainKind::Connected,
       {{"النبي", "عائشة", "القاسم بن محمد", "عبيد الله", "أبو أسامة", "إسحاق"},
        {"النبي", "ابن عمر", "نافع", "عبيد الله", "أبو أسامة", "إسحاق"}},
       " إن بلالا"},
      {"a blessed Companion after «أن», whose words follow",
       "وقال عبدان أخبرني أبي عن شعبة عن أبي إسحاق عن أبي عبد الرحمن أن عثمان رضي الله عنه حيث حوصر أشرف عليهم "
       "وقال أنشدكم ولا أنشد إلا أصحاب النبي صلى الله عليه وسلم",
       ChainKind::Suspended,
       {{"النبي", "عثمان", "أبي عبد الرحمن", "أبي إسحاق", "شعبة", "أبي", "عبدان"}},
       " حيث حوصر"},
      {"«تابعه» after the text goes on with the chain above",
       "حدثنا أحمد بن عبد الله حدثنا روح حدثنا عوف عن محمد عن أبي هريرة أن رسول الله صلى الله عليه وسلم قال من "
       "اتبع جنازة مسلم. تابعه عثمان المؤذن قال حدثنا عوف",
       ChainKind::Connected,
       {{"النبي", "أبي هريرة", "محمد", "عوف", "روح", "أحمد بن عبد الله"},
        {"النبي", "أبي هريرة", "محمد", "عوف", "عثمان المؤذن"}},
       " من اتبع"},
      {"two teachers at one step",
       "حدثنا أبو بكر بن أبي شيبة وأبو كريب قالا حدثنا أبو معاوية عن الأعمش عن أبي صالح عن أبي هريرة قال قال "
       "رسول الله صلى الله عليه وسلم لا تسبوا أصحابي",
       ChainKind::Connected,
       {{"النبي", "أبي هريرة", "أبي صالح", "الأعمش", "أبو معاوية", "أبو بكر بن أبي شيبة"},
        {"النبي", "أبي هريرة", "أبي صالح", "الأعمش", "أبو معاوية", "أبو كريب"}},
       " لا تسبوا"},
      {"ح: a second chain joins the first",
       "حدثنا عبدان قال أخبرنا عبد الله قال أخبرنا يونس عن الزهري ح وحدثنا بشر بن محمد قال أخبرنا عبد الله قال "
       "أخبرنا يونس ومعمر عن الزهري قال أخبرني عبيد الله بن عبد الله عن ابن عباس قال كان رسول الله صلى الله عليه "
       "وسلم أجود الناس",
       ChainKind::Connected,
       {{"ابن عباس", "عبيد الله بن عبد الله", "الزهري", "يونس", "عبد الله", "عبدان"},
        {"ابن عباس", "عبيد الله بن عبد الله", "الزهري", "يونس", "عبد الله", "بشر بن محمد"},
        {"ابن عباس", "عبيد الله بن عبد الله", "الزهري", "معمر", "عبد الله", "بشر بن محمد"}},
       " كان رسول الله"},
      {"whose wording follows, not a further step",
       "حدثنا أبو بكر بن أبي شيبة وإسحاق جميعا عن يزيد قال أبو بكر حدثنا يزيد بن هارون عن العوام بن حوشب عن "
       "إبراهيم السكسكي عن أبي بردة قال",
       ChainKind::Connected,
       {{"أبي بردة", "إبراهيم السكسكي", "العوام بن حوشب", "يزيد", "أبو بكر بن أبي شيبة"},
        {"أبي بردة", "إبراهيم السكسكي", "العوام بن حوشب", "يزيد", "إسحاق"}},
       ""},
      {"leaning on the chain before",
       "وحدثنا قتيبة بن سعيد حدثنا ليث عن ابن شهاب بهذا الإسناد مثله", ChainKind::Leaning,
       {{"ابن شهاب", "ليث", "قتيبة بن سعيد"}}, " بهذا الإسناد"},
      {"suspended above the compiler's teacher",
       "وقال الليث حدثني يونس عن ابن شهاب قال أخبرني سالم أن ابن عمر قال سمعت النبي صلى الله عليه وسلم يقول",
       ChainKind::Suspended, {{"النبي", "ابن عمر", "سالم", "ابن شهاب", "يونس", "الليث"}}, ""},
      {"opening with the Companion",
       "عن أبي هريرة رضي الله عنه قال: قال رسول الله صلى الله عليه وسلم: «إن الله لا ينظر إلى أجسامكم»",
       ChainKind::Connected, {{"النبي", "أبي هريرة"}}, " «إن الله"},
      {"no chain", "باب ما جاء في النية", ChainKind::None, {}, "باب ما جاء"},
  };
  IsnadReader reader(*lexicon_);
  for (const ChainCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString text = QString::fromUtf8(c.text);
    // Every row here is read as IsnadCollection::Other, while the resolution test below reads as
    // Bukhari.
    const IsnadRecordReading reading = reader.readOne(text, IsnadCollection::Other);
    EXPECT_EQ(reading.chain.kind, c.kind);
    // A wrong route count stops the row, since the loop below indexes routes by the expected
    // count.
    ASSERT_EQ(reading.routes.size(), c.routes.size());
    for (size_t r = 0; r < c.routes.size(); ++r) {
      QStringList expected;
      for (const char* name : c.routes[r]) expected << QString::fromUtf8(name);
      EXPECT_EQ(written(reading.routes[r]), expected);
    }
    // sanadEnd is a character offset into the original text, so whatever follows it must begin
    // with the expected words.
    const QString matn = text.mid(reading.chain.sanadEnd);
    // Diacritics are stripped on both sides so vocalised text compares with a bare expectation. A
    // leading space in matnStart puts the split before the space, and an empty matnStart accepts
    // any remainder.
    EXPECT_TRUE(stripTashkil(matn).startsWith(stripTashkil(QString::fromUtf8(c.matnStart))))
        << matn.left(40).toStdString();
  }
}

// A row saying which link of a single-route reading must resolve to which lexicon key; why labels
// the failure.
struct KnownMention {
  const char* why;
  const char* text;
  size_t at;  // the mention's place in the route, from the top
  const char* key;
};

TEST_F(IsnadReaderTest, ResolvesWellKnownMentionsFromTheirNeighbours) {
  // Each mention here is ambiguous alone and is told apart only by its neighbour. Routes run top
  // down, so the text's last name comes first. In the first row the route is التيمي, الأنصاري,
  // سفيان, الحميدي, so at 2 is «سفيان». In the last row the route is عبد الله, علقمة, إبراهيم,
  // الأعمش, so at 2 is «إبراهيم».
  const KnownMention cases[] = {
      {"al-Humaydi is Ibn Uyayna's student",
       "حدثنا الحميدي قال حدثنا سفيان قال حدثنا يحيى بن سعيد الأنصاري قال أخبرني محمد بن إبراهيم التيمي", 2,
       "taqrib-2451"},
      {"Ibn Hajar's note on this very pair: Waki's «سفيان» is al-Thawri",
       "حدثنا وكيع عن سفيان عن مطرف عن الشعبي", 2, "taqrib-2445"},
      {"a note whose student is named in full: «ابن مهدي» is Abd al-Rahman b. Mahdi",
       "حدثنا ابن مهدي عن سفيان عن إبراهيم التيمي", 1, "taqrib-2445"},
      {"al-A'mash from «إبراهيم» above Alqama is al-Nakha'i", "حدثنا الأعمش عن إبراهيم عن علقمة عن عبد الله",
       2, "taqrib-270"},
  };
  IsnadReader reader(*lexicon_);
  for (const KnownMention& c : cases) {
    const IsnadRecordReading reading = reader.readOne(QString::fromUtf8(c.text), IsnadCollection::Bukhari);
    ASSERT_EQ(reading.routes.size(), 1u) << c.why;
    // The index is checked first, so a short route fails cleanly instead of reading past the end.
    ASSERT_LT(c.at, reading.routes[0].size()) << c.why;
    EXPECT_EQ(keyOf(reading.routes[0][c.at]).toStdString(), c.key) << c.why;
  }

  // No Prophet link here: the route is عائشة, أبيه, هشام بن عروة, مالك, عبد الله بن يوسف, so index
  // 1 is the «أبيه» whose meaning depends on who said it.
  const IsnadRecordReading father = reader.readOne(
      "حدثنا عبد الله بن يوسف قال أخبرنا مالك عن هشام بن عروة عن أبيه عن عائشة رضي الله عنها قالت",
      IsnadCollection::Bukhari);
  ASSERT_EQ(father.routes.size(), 1u);
  // «عن أبيه» after Hisham ibn Urwa is Urwa ibn al-Zubayr.
  ASSERT_GE(father.routes[0][1].narrator, 0);
  // Both indices are checked before at is called with them, since an unresolved link is negative.
  ASSERT_GE(father.routes[0][0].narrator, 0);
  EXPECT_TRUE(lexicon_->at(father.routes[0][1].narrator).name_ar.startsWith(QStringLiteral("عروة بن الزبير")));
  EXPECT_TRUE(lexicon_->at(father.routes[0][0].narrator).isCompanion());
}

// A note's neighbour is written with the note's prose around it: a form of
// the chain matches only a whole name at the note's near end.
TEST(LexiconRuleTest, NeighboursMatchWholeNamesAtTheNearEnd) {
  // Two narrators share the single form «سفيان», so only the rules can separate them.
  const QByteArray narrators = R"([
    {"key": "a", "name_ar": "سفيان بن سعيد الثوري", "parts": ["سفيان", "سعيد"], "forms": ["سفيان"]},
    {"key": "b", "name_ar": "سفيان بن عيينة", "parts": ["سفيان", "عيينة"], "forms": ["سفيان"]}
  ])";
  // Neighbours are written as prose. The first student field holds two names back to back, and the
  // second teacher field ends with a transmission word.
  const QByteArray rules = R"([
    {"form": "سفيان", "student": "موسى بن إسماعيل التبوذكي وكيع", "key": "a"},
    {"form": "سفيان", "student": "عبد الرحمن بن مهدي", "teacher": "ابن أبي خالد حدثنا", "key": "b"}
  ])";
  const NarratorLexicon lexicon = NarratorLexicon::fromJson(narrators, rules);
  // Both rules come back for the shared form, in the order they were written.
  const std::vector<const LexiconRule*> found = lexicon.rulesFor(narratorNameForm(QStringLiteral("سفيان")));
  ASSERT_EQ(found.size(), 2u);
  auto has = [](const QStringList& forms, const char* name) { return forms.contains(narratorNameForm(QString::fromUtf8(name))); };
  // From «موسى بن إسماعيل التبوذكي وكيع» the whole last name matches. A longer tail that begins
  // partway through the earlier name does not.
  EXPECT_TRUE(has(found[0]->studentForms, "وكيع"));
  EXPECT_FALSE(has(found[0]->studentForms, "إسماعيل التبوذكي وكيع"));  // starts inside a name
  EXPECT_TRUE(has(found[1]->studentForms, "ابن مهدي"));
  EXPECT_TRUE(has(found[1]->studentForms, "عبد الرحمن بن مهدي"));
  EXPECT_FALSE(has(found[1]->studentForms, "مهدي"));  // the father, not the man
  EXPECT_FALSE(has(found[1]->studentForms, "الرحمن بن مهدي"));
  // On the teacher side the name is taken from the start of the prose, so the trailing «حدثنا» is
  // left out.
  EXPECT_TRUE(has(found[1]->teacherForms, "ابن أبي خالد"));
  EXPECT_FALSE(has(found[1]->teacherForms, "ابن أبي"));  // stops short
  // Naming a student alone is enough for a rule not to hold everywhere.
  EXPECT_FALSE(found[0]->holdsEverywhere());
}

TEST_F(IsnadReaderTest, TwoCandidatesAreNotGuessedBetween) {
  IsnadReader reader(*lexicon_);
  // Nothing around «محمد بن عبد الله» tells which of the many it is.
  const IsnadRecordReading reading = reader.readOne("حدثنا محمد بن عبد الله عن فلان بن فلان", IsnadCollection::Other);
  ASSERT_FALSE(reading.routes.empty());
  // The last link is the first narrator after «حدثنا», the one in question.
  const ResolvedLink& link = reading.routes[0].back();
  // The ambiguity is kept rather than resolved: the link stays kUnresolved and carries more than
  // one candidate.
  EXPECT_EQ(link.narrator, kUnresolved);
  EXPECT_GT(link.candidates.size(), 1u);
}

TEST_F(IsnadReaderTest, BadInputGivesNoChain) {
  IsnadReader reader(*lexicon_);
  // Two hundred thousand repetitions of a transmission word with no names at all must still give
  // no routes.
  const QString huge = QString(QStringLiteral("حدثنا ")).repeated(200000);
  for (const QString& text : {QString(), QStringLiteral("   "), QStringLiteral("The quick brown fox"), huge,
                              QStringLiteral("حدثنا حدثنا عن عن ح ح"), QStringLiteral("ـــ ، ، .")}) {
    const IsnadRecordReading reading = reader.readOne(text, IsnadCollection::Other);
    EXPECT_TRUE(reading.routes.empty()) << text.left(30).toStdString();
    // Even with no chain found, sanadEnd must stay between 0 and the text length, since the text
    // is cut at it.
    EXPECT_GE(reading.chain.sanadEnd, 0);
    EXPECT_LE(reading.chain.sanadEnd, text.size());
  }
}

// Every record of the corpus: the stored chain and text are the record's
// text cut in two at a word's edge, nothing lost, nothing doubled.
TEST_F(IsnadReaderTest, TheCorpusSplitKeepsEveryCharacter) {
  // Every JSON file of the corpus folder is read in name order, each holding an array of records
  // with sanad_ar and matn_ar.
  QDir dir(qEnvironmentVariable("VELMORA_SOURCE_DIR") + QStringLiteral("/data/corpus/hadiths"));
  size_t records = 0;
  for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const auto& record : nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size())) {
      ++records;
      const QString sanad = QString::fromStdString(record["sanad_ar"].get<std::string>());
      const QString matn = QString::fromStdString(record["matn_ar"].get<std::string>());
      ASSERT_FALSE(matn.trimmed().isEmpty()) << record["id"];
      // The stored halves are joined and read again as one text.
      const ChainReading reading = readChainText(sanad + matn, *lexicon_);
      ASSERT_LE(reading.sanadEnd, sanad.size() + matn.size());
      if (!sanad.isEmpty()) {
        // The stored cut must fall at a word's edge. A letter ending the chain next to a letter
        // starting the text would mean a word was split in two.
        EXPECT_FALSE(sanad.back().isLetter() && matn.front().isLetter()) << record["id"];
      }
    }
  }
  // The record count is pinned, so records dropped from or added to the corpus are noticed.
  EXPECT_EQ(records, 16658u);
}

}  // namespace
