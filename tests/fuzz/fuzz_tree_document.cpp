// Tree documents from a damaged database: either a tree or the documented
// IsnadTreeFormatError, never another exception or a memory error.
#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "data/isnad_tree_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const NarratorSummaries summaries = [] {
    NarratorSummaries known;
    known.add(1, "أبو هريرة", std::nullopt, std::nullopt, "sahabi");
    known.add(12, "مالك", QByteArrayView("7"), QByteArrayView("179"), "thiqah");
    known.finish();
    return known;
  }();
  try {
    parseIsnadTreeJson(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), summaries);
  } catch (const IsnadTreeFormatError&) {
  }
  return 0;
}
