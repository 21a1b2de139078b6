/*
 * Runs the database build from command-line arguments. parse turns the arguments into Options and
 * rejects bad use, including outputs that lie inside the corpus folder or name the same file.
 * build reads and checks the corpus, optionally swaps in a synthetic one, and writes the database
 * and then the catalog. runDbBuild maps each outcome and exception to an exit code and a message
 * on err.
 */
#include "dbbuild_cli.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <optional>

#include "core/durable_file.h"

#include "corpus_error.h"
#include "corpus_reader.h"
#include "database_writer.h"
#include "sqlite_writer.h"
#include "synthetic_corpus.h"

namespace {

const char* const kUsage =
    "usage: orvane-dbbuild --corpus DIR --out FILE [--catalog-out FILE] [--synthetic N]\n"
    "  --corpus DIR        the corpus folder (format: docs/corpus-format.md)\n"
    "  --out FILE          the database to write; replaced only when complete\n"
    "  --catalog-out FILE  also write the corpus's catalog there, once checked\n"
    "  --synthetic N       write N generated hadiths drawn from the corpus's words and\n"
    "                      narrators instead of its hadiths (for scale tests; never shipped),\n"
    "                      at most 1000000\n";

// Ten times the largest scale test; a 100,000-hadith build already takes about 240 MB.
constexpr qint64 kMaxSyntheticHadiths = 1'000'000;

struct Options {
  QString corpus;
  QString out;
  QString catalogOut;
  // Tells an explicitly empty --catalog-out value apart from the option being absent, since both
  // leave catalogOut empty.
  bool catalogOutGiven = false;
  std::optional<qint64> synthetic;
};

// The path with links and "." / ".." resolved, also for a file not yet written,
// so that two spellings of one file compare equal.
QString resolvedPath(const QString& path) {
  // An existing path is made fully canonical. For one not yet written, the parent folder is
  // canonicalised and the name appended; if the folder is missing too, the plain absolute path is
  // used.
  const QFileInfo info(path);
  if (info.exists()) return info.canonicalFilePath();
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

// Whether `path` lies inside the folder `folder` (both resolved).
bool isInside(const QString& path, const QString& folder) {
  // The trailing slash keeps out a sibling that shares a prefix: /data/corpus2/x is not inside
  // /data/corpus.
  return path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

// An output must neither replace a file the build reads (the corpus folder
// holds nothing else) nor a node that is not a regular file.
bool outputsAreSafe(const Options& options, QTextStream& err) {
  const QString corpus = resolvedPath(options.corpus);
  const std::pair<const char*, const QString*> outputs[] = {{"--out", &options.out},
                                                           {"--catalog-out", &options.catalogOut}};
  for (const auto& [name, path] : outputs) {
    // An empty path means the output was not asked for, which only --catalog-out can be once parse
    // has checked --out.
    if (path->isEmpty()) continue;
    if (isInside(resolvedPath(*path), corpus)) {
      err << "orvane-dbbuild: " << name << " lies inside the corpus folder " << options.corpus
          << "; it would replace a file the build reads\n";
      return false;
    }
    if (const std::optional<QString> reason = nonRegularTargetReason(*path)) {
      err << "orvane-dbbuild: " << name << " " << *reason << "\n";
      return false;
    }
  }
  return true;
}

// Null after reporting a usage fault.
std::optional<Options> parse(const QStringList& arguments, QTextStream& err) {
  Options options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    // Help is checked before the value test, so a trailing --help prints the usage rather than
    // "needs a value".
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      err << kUsage;
      return std::nullopt;
    }
    // Every other option takes a value, so a name given last, such as a lone --corpus, is reported
    // as missing one.
    if (i + 1 >= arguments.size()) {
      err << "orvane-dbbuild: " << name << " needs a value\n" << kUsage;
      return std::nullopt;
    }
    const QString value = arguments[++i];
    if (name == QLatin1String("--corpus")) options.corpus = value;
    else if (name == QLatin1String("--out")) options.out = value;
    else if (name == QLatin1String("--catalog-out")) {
      options.catalogOut = value;
      options.catalogOutGiven = true;
    }
    else if (name == QLatin1String("--synthetic")) {
      bool ok = false;
      const qint64 count = value.toLongLong(&ok);
      // toLongLong rejects text such as "10k", and 0, negatives and 1000001 fall outside the
      // range.
      if (!ok || count < 1 || count > kMaxSyntheticHadiths) {
        err << "orvane-dbbuild: --synthetic needs a number of hadiths from 1 to " << kMaxSyntheticHadiths << "\n";
        return std::nullopt;
      }
      options.synthetic = count;
    } else {
      err << "orvane-dbbuild: unknown option " << name << "\n" << kUsage;
      return std::nullopt;
    }
  }
  // The required options are checked only after all arguments are read, so their order does not
  // matter.
  if (options.corpus.isEmpty() || options.out.isEmpty()) {
    err << kUsage;
    return std::nullopt;
  }
  if (options.catalogOutGiven && options.catalogOut.isEmpty()) {
    err << "orvane-dbbuild: --catalog-out needs a file name\n";
    return std::nullopt;
  }
  if (!outputsAreSafe(options, err)) return std::nullopt;
  // The paths are compared once resolved, so ./db.sqlite and db.sqlite count as the same file.
  if (!options.catalogOut.isEmpty() && resolvedPath(options.out) == resolvedPath(options.catalogOut)) {
    err << "orvane-dbbuild: --out and --catalog-out name the same file; the catalog would replace the database\n";
    return std::nullopt;
  }
  return options;
}

void requireCatalog(const Corpus& corpus) {
  if (!corpus.catalogJson) {
    throw CorpusError({{QString(), QString(), QString(),
                        QStringLiteral("--catalog-out was given but the corpus has no orvane_books_catalog.json")}});
  }
}

int build(const Options& options, QTextStream& out, QTextStream& err) {
  QElapsedTimer timer;
  timer.start();
  // readCorpus throws CorpusError on a fault before anything is written.
  Corpus corpus = readCorpus(options.corpus);
  if (options.synthetic) corpus = syntheticCorpus(corpus, *options.synthetic);
  // Checked before the database is written, so a missing catalog leaves both outputs untouched.
  if (!options.catalogOut.isEmpty()) requireCatalog(corpus);

  const BuildSummary summary = writeDatabase(corpus, options.out);
  if (!options.catalogOut.isEmpty()) {
    // The catalog goes out after the database, so if it fails the database is already in place and
    // the exit code is kExitWriteFailed.
    if (const std::optional<FileWriteFailure> failure = writeFileAtomically(options.catalogOut, *corpus.catalogJson)) {
      err << "orvane-dbbuild: cannot write the catalog " << failure->detail << "; " << options.catalogOut
          << " was not changed, " << options.out << " was written\n";
      return kExitWriteFailed;
    }
  }

  out << "orvane-dbbuild: wrote " << options.out << ": " << summary.hadiths << " hadiths, " << summary.trees
      << " isnad trees, " << summary.narrators << " narrators, " << summary.glossaryEntries << " glossary entries, "
      << summary.fileBytes << " bytes";
  // Elapsed milliseconds are shown as seconds with one decimal: 12345 ms prints as 12.3 s.
  out << ", in " << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " s\n";
  return kExitOk;
}

}  // namespace

int runDbBuild(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const std::optional<Options> options = parse(arguments, err);
  if (!options) return kExitUsage;
  try {
    return build(*options, out, err);
  } catch (const CorpusError& error) {
    for (const QString& line : error.lines()) err << line << "\n";
    err << "orvane-dbbuild: " << error.issues().size() << " fault(s) in " << options->corpus << "; nothing was written\n";
    return kExitBadCorpus;
  } catch (const std::exception& error) {
    err << "orvane-dbbuild: " << error.what() << "; " << options->out << " was not changed\n";
    return kExitWriteFailed;
  }
}
