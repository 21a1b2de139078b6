#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <stdexcept>

#include "data/models.h"
#include "data/narrator_summaries.h"

// A tree document that is not valid JSON or breaks the node and edge format.
class IsnadTreeFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct IsnadTreeDocument {
  QList<IsnadTreeNode> nodes;
  QList<IsnadTreeEdge> edges;
};

// Reads the "nodes" and "edges" of a tree document in document order. A node
// whose narrator is in `summaries` takes its label and tier from there, so
// trees agree with the narrator pages; the document's own are fall-backs.
IsnadTreeDocument parseIsnadTreeJson(const QString& json, const NarratorSummaries& summaries);
