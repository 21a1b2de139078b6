// searchHadiths and its rank-first statement against the plain form of the
// statement (join every match, sort them all) and against the ranking step
// alone, as ratios measured in the same iterations, per query:
//
//   search_bench --db=FILE            (or VELMORA_BENCH_DB=FILE search_bench)
//
// Times are the thread's CPU time, so that other programs on a busy machine
// do not blur the ratios. Counters, as means per iteration:
//   search_ms     the whole searchHadiths call (also the reported time)
//   statement_ms  its rank-first statement alone, on a second connection
//   plain_ms      the plain statement;  rank_ms  the ranking step alone
//   plain_x       plain_ms / statement_ms (how many times faster ranking first is)
//   extra_ms      statement_ms - plain_ms (where ranking first would be slower)
//   rank_x        search_ms / rank_ms
//   within_target 1 when search_ms <= 1.2 × rank_ms + 1 ms (fetching the 60 rows)

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

#include "bench_database.h"
#include "core/arabic_norm.h"
#include "data/orvane_db.h"
#include "data/orvane_sql.h"
#include "data/sqlite_db.h"

namespace {

struct Query {
  const char* name;
  const char16_t* text;
};

// The five common queries match hundreds to thousands of hadiths; the rare
// ones are words of the real texts that match a handful, and the last pair
// never occurs together, so the search also runs its whole-word retry.
const Query kQueries[] = {
    {"common/alsalah", u"الصلاة"},
    {"common/an_abi_hurayra", u"عن أبي هريرة"},
    {"common/qala_rasul", u"قال رسول"},
    {"common/salla_allahu_alayhi_wasallam", u"صلى الله عليه وسلم"},
    {"common/al", u"ال"},
    {"rare/innama_alamal_bilniyyat", u"إنما الأعمال بالنيات"},
    {"rare/almuslim_man_salima", u"المسلم من سلم"},
    {"rare_no_hit/bilniyyat_alhaya", u"بالنيات الحياء"},
};

constexpr qint64 kLimit = 60;
constexpr qsizetype kPastedCharacters = 32767;

// What a user gets by pasting a page into the search field: 32,767 characters
// of the corpus's own text (the field's limit), or one word typed 4,000 times.
QString pastedPage(OrvaneDatabase& database) {
  QString page;
  for (const CollectionInfo& collection : database.getCollections()) {
    for (const BookInfo& book : database.getBooks(collection.id)) {
      for (const HadithRecord& hadith : database.getHadithsByBook(book.id, 0)) {
        if (page.size() >= kPastedCharacters) return page.left(kPastedCharacters);
        page += hadith.matn_ar + u' ';
      }
    }
  }
  return page.left(kPastedCharacters);
}

QString repeatedWord() { return QString::fromUtf16(u"الصلاة ").repeated(4000); }

// The statement as it reads without ranking first.
const char* const kPlainStatement =
    "SELECT h.id, h.collection_id, c.slug AS collection_slug, c.title_ar AS collection_title_ar, h.book_id, "
    "b.title_ar AS book_title_ar, h.hadith_number, h.hadith_order, h.sanad_ar, h.matn_ar, h.has_tashkil, "
    "h.primary_companion_id, h.source_citation_ar, h.linked_sahih_hadith_id FROM hadiths_fts f "
    "JOIN hadiths h ON h.id = f.rowid JOIN collections c ON c.id = h.collection_id "
    "JOIN books b ON b.id = h.book_id WHERE hadiths_fts MATCH ? ORDER BY bm25(hadiths_fts, 10.0, 1.0) LIMIT ?";
const char* const kRankingStep =
    "SELECT rowid FROM hadiths_fts WHERE hadiths_fts MATCH ? ORDER BY bm25(hadiths_fts) LIMIT ?";

struct Connections {
  std::unique_ptr<OrvaneDatabase> database;
  std::unique_ptr<SqliteConnection> raw;
};

double cpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// CPU milliseconds that f takes.
template <typename F>
double timed(F&& f) {
  const double start = cpuMs();
  f();
  return cpuMs() - start;
}

void BM_Search(benchmark::State& state, Connections* c, QString query) {
  const QString match = buildSafeFtsQuery(query, true);
  double search = 0, statement = 0, plain = 0, rank = 0;
  qsizetype found = 0;
  for (auto _ : state) {
    const double searchMs = timed([&] { found = c->database->searchHadiths(query, std::nullopt).size(); });
    state.PauseTiming();
    statement += timed([&] { benchmark::DoNotOptimize(c->raw->query(OrvaneSql::hadithFts(false), {match, kLimit})); });
    plain += timed([&] { benchmark::DoNotOptimize(c->raw->query(kPlainStatement, {match, kLimit})); });
    rank += timed([&] { benchmark::DoNotOptimize(c->raw->query(kRankingStep, {match, kLimit})); });
    state.ResumeTiming();
    search += searchMs;
    state.SetIterationTime(searchMs / 1000);
  }
  const double n = double(state.iterations());
  state.counters["results"] = double(found);
  state.counters["search_ms"] = search / n;
  state.counters["statement_ms"] = statement / n;
  state.counters["plain_ms"] = plain / n;
  state.counters["rank_ms"] = rank / n;
  state.counters["plain_x"] = plain / statement;
  state.counters["extra_ms"] = (statement - plain) / n;
  state.counters["rank_x"] = search / rank;
  state.counters["within_target"] = search / n <= 1.2 * rank / n + 1.0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString path = benchDatabasePath(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (path.isEmpty()) return 0;
  Connections connections{OrvaneDatabase::openAtPath(path),
                          SqliteConnection::open(path, SqliteConnection::Mode::ReadOnly)};
  QList<std::pair<std::string, QString>> queries;
  for (const Query& query : kQueries) queries.append({query.name, QString::fromUtf16(query.text)});
  queries.append({"pasted_page", pastedPage(*connections.database)});
  queries.append({"one_word_4000_times", repeatedWord()});
  for (const auto& [name, text] : queries) {
    benchmark::RegisterBenchmark(("searchHadiths/" + name).c_str(), BM_Search, &connections, text)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
