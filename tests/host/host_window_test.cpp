#include <QBackingStore>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "host_window.h"

namespace {

const uchar* surfaceBits(QWidget& window) {
  const QPaintDevice* device = window.backingStore()->paintDevice();
  return device && device->devType() == QInternal::Image ? static_cast<const QImage*>(device)->constBits() : nullptr;
}

}  // namespace

TEST(HostWindowTest, TheSurfacePreparedBeforeThePageIsTheOneItsFirstPaintDrawsInto) {
  HostWindow window;
  window.prepareSurface();  // before the app's page exists, as at start-up
  QBackingStore* store = window.backingStore();
  ASSERT_NE(store, nullptr);
  const uchar* prepared = surfaceBits(window);
  ASSERT_NE(prepared, nullptr);

  window.setRoot(new QLabel(QStringLiteral("نص")));
  window.showAfterFirstPaint();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.repaint();

  EXPECT_EQ(store->size(), window.size());
  EXPECT_EQ(surfaceBits(window), prepared);
}
