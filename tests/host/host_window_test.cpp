#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "host_window.h"
#include "platform.h"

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

// The app registers the bundled fonts itself unless the host says it has:
// the count the host reports must be what it registered, and done by the time
// the start-up work is awaited.
TEST(HostPlatformTest, TheBundledFontsAreRegisteredBesideTheMainThreadAndCounted) {
  const QDir fonts(qEnvironmentVariable("VELMORA_BUNDLE_DIR") + QStringLiteral("/data/assets/fonts"));
  if (!fonts.exists()) GTEST_SKIP() << "no built bundle";
  platformStart();
  platformApplicationStarted(fonts.path());
  platformAwaitStartWork();
  EXPECT_EQ(platformBundledFontsRegistered(), fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files).size());
  EXPECT_GT(platformBundledFontsRegistered(), 0);
}
