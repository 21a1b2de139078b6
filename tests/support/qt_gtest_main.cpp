#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run inside one QApplication (offscreen platform under ctest).
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
