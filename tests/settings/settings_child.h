#pragma once

#include <QString>
#include <QStringList>

// The settings test program doubles as the child process of the tests that
// end a process while it writes, or right after a change. These are its modes:
//
//   test_settings --settings-burst DIR             changes settings without end
//   test_settings --settings-change-and-quit DIR   one change, then quits
inline const QString kBurstMode = QStringLiteral("--settings-burst");
inline const QString kChangeAndQuitMode = QStringLiteral("--settings-change-and-quit");

// Bookmarks the burst child holds before it prints "ready": enough that a
// write takes a while, so that a kill often lands inside one.
inline constexpr int kBurstBaseBookmarks = 3000;
// The font size the change-and-quit child sets.
inline constexpr double kChangeAndQuitFontSize = 30;

// Runs the mode named in `arguments` and returns the exit code, or -1 when
// the arguments name no mode (the tests run).
int runSettingsChild(const QStringList& arguments);
