#pragma once

#include <QString>

class QWidget;

// The short Arabic snack-bar messages for failures a screen survives: it keeps
// what it showed and says, over the page that holds `from`, what went wrong.

// A database call failed (a damaged row, an unreadable file).
void showDatabaseReadFailure(QWidget* from);

// A settings change could not be saved; `reason` is AppSettings' short text.
void showSettingsSaveFailure(QWidget* from, const QString& reason);

extern const QString kDatabaseReadFailureText;
QString settingsSaveFailureText(const QString& reason);
