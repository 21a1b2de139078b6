#include <QBackingStore>
#include <QLabel>
#include <gtest/gtest.h>

#include "host_window.h"

TEST(HostWindowTest, ShowingLeavesTheSurfaceOfTheWindowsSizeForItsFirstPaint) {
  HostWindow window(new QLabel(QStringLiteral("نص")));
  window.showAfterFirstPaint();
  QBackingStore* store = window.backingStore();
  ASSERT_NE(store, nullptr);
  // The first paint draws into this surface rather than making another.
  EXPECT_EQ(store->size(), window.size());
  const QPaintDevice* surface = store->paintDevice();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(QSize(surface->width(), surface->height()), window.size() * window.devicePixelRatio());
}
