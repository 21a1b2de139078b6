#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include "app_icon.h"

TEST(AppIconTest, TheProgramCarriesEveryWindowIconSizeDrawn) {
  const QIcon icon = velmoraAppIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64}) {
    EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // Drawn, not empty, and not garbled: the tile is opaque in the middle and
    // clear in the rounded corners.
    const QImage picture = icon.pixmap(QSize(size, size)).toImage();
    ASSERT_EQ(picture.size(), QSize(size, size));
    EXPECT_EQ(qAlpha(picture.pixel(size / 2, size / 2)), 255) << size;
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << size;
  }
}
