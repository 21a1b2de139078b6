#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

#include "app_icon.h"

TEST(AppIconTest, TheProgramCarriesEveryIconSizeDrawn) {
  const QIcon icon = velmoraAppIcon();
  ASSERT_FALSE(icon.isNull());
  const QList<QSize> sizes = icon.availableSizes();
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
  // Rendered, not empty: the tile is opaque in the middle and clear in the rounded corners.
  const QImage picture = icon.pixmap(QSize(256, 256)).toImage();
  EXPECT_EQ(qAlpha(picture.pixel(128, 128)), 255);
  EXPECT_EQ(qAlpha(picture.pixel(1, 1)), 0);
}
