/*
 * Turns collected corpus faults into text. Each issue joins its non-empty file, record and field
 * with the message using ": ", and CorpusError's what() is the first issue's line.
 */
#include "corpus_error.h"

namespace {

std::string summary(const std::vector<CorpusIssue>& issues) {
  if (issues.empty()) return "invalid corpus";
  std::string text = issues.front().toString().toStdString();
  // Three issues give the first issue's line followed by " (and 2 more)".
  if (issues.size() > 1) text += " (and " + std::to_string(issues.size() - 1) + " more)";
  return text;
}

}  // namespace

QString CorpusIssue::toString() const {
  QStringList parts;
  for (const QString& part : {file, record, field})
    if (!part.isEmpty()) parts << part;
  parts << message;
  return parts.join(QStringLiteral(": "));
}

CorpusError::CorpusError(std::vector<CorpusIssue> issues)
    : std::runtime_error(summary(issues)), issues_(std::move(issues)) {}

QStringList CorpusError::lines() const {
  QStringList result;
  for (const CorpusIssue& issue : issues_) result << issue.toString();
  return result;
}
