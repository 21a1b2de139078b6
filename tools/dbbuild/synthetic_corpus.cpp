/*
 * Builds a synthetic corpus of a requested size from a real source. The source's collections,
 * narrators and glossaries are copied as they are, while books and hadiths are generated.
 * Vocabulary draws words by rank weights from the source texts, NarratorPools groups narrators by
 * grade tier, and HadithGenerator combines both into texts, book titles and chains. Hadiths are
 * split evenly among the collections and grouped into books. Collections with full chains get
 * chains; the others get a citation and may link to an earlier hadith that has chains. A fixed
 * seed makes the draws repeat from run to run.
 */
#include "synthetic_corpus.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <random>

#include "corpus_error.h"

namespace {

// A new book starts at positions 0, 50, 100 and so on within each collection.
constexpr qint64 kHadithsPerBook = 50;

class Draw {
 public:
  Draw() : engine_(20240601) {}
  // Uniform in [0, count).
  size_t index(size_t count) { return size_t(engine_() % count); }
  // Keeps the top 53 bits and scales them by 2^-53, giving a value in [0, 1).
  double unit() { return double(engine_() >> 11) * (1.0 / 9007199254740992.0); }
  bool chance(double p) { return unit() < p; }

 private:
  std::mt19937_64 engine_;
};

// Words weighted by 1 / rank of their frequency in the source texts.
class Vocabulary {
 public:
  explicit Vocabulary(const Corpus& source) {
    QHash<QString, qint64> counts;
    for (const CorpusHadith& h : source.hadiths)
      for (const QString& word : h.matn_ar.split(QLatin1Char(' '), Qt::SkipEmptyParts)) ++counts[word];
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) words_.append(it.key());
    std::sort(words_.begin(), words_.end(), [&](const QString& a, const QString& b) {
      // Ties in count are broken alphabetically, so the order does not depend on the hash's
      // iteration order.
      return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
    });
    double total = 0;
    // cumulative_[r] is the sum of 1/(k+1) for k up to r; for three words that is 1, 1.5 and about
    // 1.833.
    for (qsizetype rank = 0; rank < words_.size(); ++rank) cumulative_.push_back(total += 1.0 / double(rank + 1));
  }
  bool empty() const { return words_.isEmpty(); }
  const QString& word(Draw& draw) const {
    // With those sums, a target of 1.2 picks rank 1, the second word. The min guards a target that
    // reaches the last sum, and back() requires at least one word.
    const double target = draw.unit() * cumulative_.back();
    const auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), target);
    return words_[std::min<qsizetype>(it - cumulative_.begin(), words_.size() - 1)];
  }
  QString text(Draw& draw, int length) const {
    QStringList picked;
    for (int i = 0; i < length; ++i) picked << word(draw);
    return picked.join(QLatin1Char(' '));
  }

 private:
  QStringList words_;
  std::vector<double> cumulative_;
};

struct NarratorPools {
  std::vector<const CorpusNarrator*> top, companions, transmitters, compilers;

  explicit NarratorPools(const Corpus& source) {
    for (const CorpusNarrator& n : source.narrators) {
      if (n.grade_tier == QLatin1String("prophet")) top.push_back(&n);
      else if (n.grade_tier == QLatin1String("sahabi")) companions.push_back(&n);
      else if (n.grade_tier == QLatin1String("compiler")) compilers.push_back(&n);
      else transmitters.push_back(&n);
    }
    // Empty pools borrow from the others, in this order, so a source without compilers uses
    // transmitters, or Companions if there are no transmitters either.
    if (companions.empty()) companions = transmitters;
    if (transmitters.empty()) transmitters = companions;
    if (compilers.empty()) compilers = transmitters;
  }
  bool usable() const { return !companions.empty() && transmitters.size() >= 2; }
};

const QStringList& transmissionWords() {
  static const QStringList words = {QStringLiteral("عن"), QStringLiteral("حدثنا"), QStringLiteral("أخبرنا"),
                                    QStringLiteral("سمعت")};
  return words;
}

class HadithGenerator {
 public:
  HadithGenerator(const Corpus& source, Draw& draw) : vocabulary_(source), pools_(source), draw_(draw) {}
  bool usable() const { return !vocabulary_.empty() && pools_.usable(); }

  QString matn() {
    // Mostly short texts with a long tail, as in the collections.
    const int length = 8 + int(draw_.index(25)) + (draw_.chance(0.15) ? int(draw_.index(120)) : 0);
    return vocabulary_.text(draw_, length);
  }
  QString title() { return QStringLiteral("كتاب ") + vocabulary_.word(draw_); }

  // One to four routes sharing the Prophet, usually the Companion, and a
  // drawn number of upper transmitters, ending at the collection's compiler.
  std::vector<Chain> chains(size_t compilerIndex) {
    // One route has probability 0.5, two 0.25, three 0.15 and four 0.1.
    const int routes = draw_.chance(0.5) ? 1 : draw_.chance(0.5) ? 2 : draw_.chance(0.6) ? 3 : 4;
    // The collection index chooses the compiler, so every hadith of a collection ends at the same
    // narrator.
    const CorpusNarrator* compiler = pools_.compilers[compilerIndex % pools_.compilers.size()];
    std::vector<Chain> result;
    QSet<QList<qint64>> seen;
    Chain first;
    for (int r = 0; r < routes; ++r) {
      Chain chain;
      if (r > 0) {
        // Later routes reuse a prefix of the first route; a first route of 5 links lends 1 to 3 of
        // them.
        const size_t shared = 1 + draw_.index(std::max<size_t>(1, first.size() - 2));
        chain.assign(first.begin(), first.begin() + qsizetype(shared));
      } else {
        if (!pools_.top.empty()) chain.push_back(link(pools_.top.front()));
        chain.push_back(link(pick(pools_.companions, chain)));
      }
      const size_t length = 4 + draw_.index(4);
      // length, 4 to 7, includes the compiler appended afterwards.
      while (chain.size() + 1 < length) {
        const CorpusNarrator* next = pick(pools_.transmitters, chain);
        // Growth stops when pick finds no unused narrator in 8 draws or draws the compiler, so the
        // compiler stays last.
        if (!next || next == compiler) break;
        chain.push_back(link(next));
      }
      if (!contains(chain, compiler->id)) chain.push_back(link(compiler));
      // Overwrites the via drawn for the first link, including when it is a reused prefix.
      chain.front().via.clear();  // the top link received from no one
      if (r == 0) first = chain;
      QList<qint64> route;
      for (const ChainLink& l : chain) route.append(l.narrator_id);
      // Duplicate routes and routes under two links are dropped, so fewer routes than drawn can
      // come back.
      if (chain.size() >= 2 && !seen.contains(route)) {
        seen.insert(route);
        result.push_back(std::move(chain));
      }
    }
    return result;
  }

  const CorpusNarrator* companion() { return pools_.companions[draw_.index(pools_.companions.size())]; }

  // The displayed sanad, from the compiler's teacher up to the Companion.
  static QString sanad(const Chain& chain, const QHash<qint64, const CorpusNarrator*>& narrators) {
    QStringList parts;
    for (size_t i = chain.size() - 1; i >= 2; --i)
      parts << chain[i].via + QLatin1Char(' ') + narrators.value(chain[i - 1].narrator_id)->display_name_ar;
    return parts.join(QStringLiteral("، ")) + QStringLiteral("، أن رسول الله ﷺ قال:");
  }

 private:
  ChainLink link(const CorpusNarrator* narrator) {
    ChainLink l;
    l.narrator_id = narrator->id;
    l.via = transmissionWords()[qsizetype(draw_.index(size_t(transmissionWords().size())))];
    return l;
  }
  static bool contains(const Chain& chain, qint64 id) {
    return std::any_of(chain.begin(), chain.end(), [&](const ChainLink& l) { return l.narrator_id == id; });
  }
  // Returns null after 8 draws that all hit narrators already in the chain.
  const CorpusNarrator* pick(const std::vector<const CorpusNarrator*>& pool, const Chain& chain) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      const CorpusNarrator* candidate = pool[draw_.index(pool.size())];
      if (!contains(chain, candidate->id)) return candidate;
    }
    return nullptr;
  }

  Vocabulary vocabulary_;
  NarratorPools pools_;
  Draw& draw_;
};

const QStringList& citations() {
  static const QStringList texts = {QStringLiteral("متفق عليه"), QStringLiteral("رواه البخاري"), QStringLiteral("رواه مسلم")};
  return texts;
}

}  // namespace

Corpus syntheticCorpus(const Corpus& source, qint64 hadithCount) {
  Draw draw;
  HadithGenerator generate(source, draw);
  // Both checks are needed: the generator alone does not require collections.
  if (source.collections.empty() || !generate.usable())
    throw CorpusError({{QString(), QString(), QString(),
                        QStringLiteral("a synthetic corpus needs a source with collections, hadith texts, "
                                       "Companions and at least two transmitters")}});
  Corpus corpus;
  corpus.collections = source.collections;
  corpus.narrators = source.narrators;
  corpus.glossaries = source.glossaries;
  QHash<qint64, const CorpusNarrator*> narrators;
  for (const CorpusNarrator& n : corpus.narrators) narrators.insert(n.id, &n);

  const qint64 collectionCount = qint64(corpus.collections.size());
  std::vector<qint64> withChains;  // hadith ids a later hadith may cite as its source
  for (qint64 c = 0; c < collectionCount; ++c) {
    const CorpusCollection& collection = corpus.collections[size_t(c)];
    // For example, 10 hadiths over 3 collections give the ranges [0,3), [3,6) and [6,10).
    const qint64 first = hadithCount * c / collectionCount;
    const qint64 end = hadithCount * (c + 1) / collectionCount;
    for (qint64 i = first; i < end; ++i) {
      const qint64 position = i - first;
      if (position % kHadithsPerBook == 0) {
        CorpusBook book;
        book.id = qint64(corpus.books.size()) + 1;
        book.collection_id = collection.id;
        book.book_number = position / kHadithsPerBook + 1;
        book.title_ar = generate.title();
        corpus.books.push_back(std::move(book));
      }
      CorpusHadith h;
      h.id = i + 1;
      h.book_id = corpus.books.back().id;
      h.collection_id = collection.id;
      h.hadith_number = QString::number(position + 1);
      h.hadith_order = position + 1;
      h.matn_ar = generate.matn();
      if (collection.has_full_isnad) h.chains = generate.chains(size_t(c));
      if (!h.chains.empty()) {
        const Chain& route = h.chains.front();
        // The companion is the route's second link when the route starts at a narrator of the
        // prophet tier, otherwise its first.
        const bool fromProphet = narrators.value(route[0].narrator_id)->grade_tier == QLatin1String("prophet");
        h.companion_id = route[fromProphet ? 1 : 0].narrator_id;
        h.sanad_ar = HadithGenerator::sanad(h.chains.front(), narrators);
        withChains.push_back(h.id);
      } else {
        h.companion_id = generate.companion()->id;
        h.source_citation_ar = citations()[qsizetype(draw.index(size_t(citations().size())))];
        // Only hadiths generated earlier, from this or a previous collection, can be cited, so the
        // first chainless hadiths may have no link.
        if (!withChains.empty()) h.linked_hadith_id = withChains[draw.index(withChains.size())];
      }
      corpus.hadiths.push_back(std::move(h));
    }
  }
  return corpus;
}
