#include "ui/screenshot_tour.h"

void addTourPages(ScreenshotTour& tour) {
  tour.addPage(QStringLiteral("bookmarks"), [](const ShellContext& context) { return createBookmarksPage(context); });
}
