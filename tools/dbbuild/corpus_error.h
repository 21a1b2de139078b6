#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

// One fault in a corpus, located precisely enough for an author to fix it.
struct CorpusIssue {
  QString file;
  QString record;
  QString field;
  QString message;

  // "hadiths/a.json: hadith id 17: book_id: no book with id 99"
  QString toString() const;
};

// Raised when a corpus cannot be turned into a database; holds every fault
// found, so that one run reports them all.
class CorpusError : public std::runtime_error {
 public:
  explicit CorpusError(std::vector<CorpusIssue> issues);
  const std::vector<CorpusIssue>& issues() const { return issues_; }
  QStringList lines() const;

 private:
  std::vector<CorpusIssue> issues_;
};

// Collects faults while a corpus is read and checked.
class IssueList {
 public:
  void add(const QString& file, const QString& record, const QString& field, const QString& message) {
    issues_.push_back({file, record, field, message});
  }
  bool empty() const { return issues_.empty(); }
  // Throws CorpusError when any fault was collected.
  void throwIfAny() const {
    if (!issues_.empty()) throw CorpusError(issues_);
  }

 private:
  std::vector<CorpusIssue> issues_;
};
