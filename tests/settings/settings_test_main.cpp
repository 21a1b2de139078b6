#include <QCoreApplication>
#include <gtest/gtest.h>

#include "settings/settings_child.h"

// The settings write from an event loop, so the tests run inside a
// QCoreApplication; the same program serves as their child process.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (const int code = runSettingsChild(QCoreApplication::arguments()); code >= 0) return code;
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
