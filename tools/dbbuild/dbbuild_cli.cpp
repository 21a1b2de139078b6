#include "dbbuild_cli.h"

#include <QElapsedTimer>
#include <QSaveFile>
#include <optional>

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
    "                      narrators instead of its hadiths (for scale tests; never shipped)\n";

struct Options {
  QString corpus;
  QString out;
  QString catalogOut;
  std::optional<qint64> synthetic;
};

// Null after reporting a usage fault.
std::optional<Options> parse(const QStringList& arguments, QTextStream& err) {
  Options options;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& name = arguments[i];
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
      err << kUsage;
      return std::nullopt;
    }
    if (i + 1 >= arguments.size()) {
      err << "orvane-dbbuild: " << name << " needs a value\n" << kUsage;
      return std::nullopt;
    }
    const QString value = arguments[++i];
    if (name == QLatin1String("--corpus")) options.corpus = value;
    else if (name == QLatin1String("--out")) options.out = value;
    else if (name == QLatin1String("--catalog-out")) options.catalogOut = value;
    else if (name == QLatin1String("--synthetic")) {
      bool ok = false;
      const qint64 count = value.toLongLong(&ok);
      if (!ok || count < 1) {
        err << "orvane-dbbuild: --synthetic needs a positive number of hadiths\n";
        return std::nullopt;
      }
      options.synthetic = count;
    } else {
      err << "orvane-dbbuild: unknown option " << name << "\n" << kUsage;
      return std::nullopt;
    }
  }
  if (options.corpus.isEmpty() || options.out.isEmpty()) {
    err << kUsage;
    return std::nullopt;
  }
  return options;
}

// Written to a temporary file first; committed only after the database.
std::unique_ptr<QSaveFile> stageCatalog(const Corpus& corpus, const QString& path) {
  if (!corpus.catalogJson) {
    throw CorpusError({{QString(), QString(), QString(),
                        QStringLiteral("--catalog-out was given but the corpus has no orvane_books_catalog.json")}});
  }
  auto file = std::make_unique<QSaveFile>(path);
  if (!file->open(QIODevice::WriteOnly) || file->write(*corpus.catalogJson) != corpus.catalogJson->size())
    throw DatabaseWriteError("cannot write " + path.toStdString() + ": " + file->errorString().toStdString());
  return file;
}

int build(const Options& options, QTextStream& out) {
  QElapsedTimer timer;
  timer.start();
  Corpus corpus = readCorpus(options.corpus);
  if (options.synthetic) corpus = syntheticCorpus(corpus, *options.synthetic);
  std::unique_ptr<QSaveFile> catalog;
  if (!options.catalogOut.isEmpty()) catalog = stageCatalog(corpus, options.catalogOut);

  const BuildSummary summary = writeDatabase(corpus, options.out);
  if (catalog && !catalog->commit())
    throw DatabaseWriteError("cannot write " + options.catalogOut.toStdString() + ": " + catalog->errorString().toStdString());

  out << "orvane-dbbuild: wrote " << options.out << ": " << summary.hadiths << " hadiths, " << summary.trees
      << " isnad trees, " << summary.narrators << " narrators, " << summary.glossaryEntries << " glossary entries, "
      << summary.fileBytes << " bytes";
  if (summary.reservedBytes) out << " (" << summary.reservedBytes << " of them free pages up to the 1 MiB minimum)";
  out << ", in " << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " s\n";
  return kExitOk;
}

}  // namespace

int runDbBuild(const QStringList& arguments, QTextStream& out, QTextStream& err) {
  const std::optional<Options> options = parse(arguments, err);
  if (!options) return kExitUsage;
  try {
    return build(*options, out);
  } catch (const CorpusError& error) {
    for (const QString& line : error.lines()) err << line << "\n";
    err << "orvane-dbbuild: " << error.issues().size() << " fault(s) in " << options->corpus << "; nothing was written\n";
    return kExitBadCorpus;
  } catch (const std::exception& error) {
    err << "orvane-dbbuild: " << error.what() << "; " << options->out << " was not changed\n";
    return kExitWriteFailed;
  }
}
