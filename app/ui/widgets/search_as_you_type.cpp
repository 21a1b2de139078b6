/*
 * Builds two pieces shared by the search-as-you-type sections: a precise single-shot debounce
 * timer and a header column with no parent.
 */
#include "ui/widgets/search_as_you_type.h"

#include <QTimer>
#include <QVBoxLayout>

#include "ui/widgets/centered_column.h"

QTimer* makeDebounceTimer(int milliseconds, QObject* parent) {
  auto* timer = new QTimer(parent);
  timer->setSingleShot(true);
  timer->setInterval(milliseconds);
  timer->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
  return timer;
}

CenteredColumn* makeSearchHeader() {
  // Created without a parent, so the caller must place it in a layout or delete it.
  auto* header = new CenteredColumn();
  header->column()->setContentsMargins(16, 16, 16, 4);
  header->column()->setSpacing(10);
  return header;
}
