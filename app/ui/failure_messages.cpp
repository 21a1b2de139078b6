/*
 * Builds the Arabic failure texts and shows them as snack bars over the page that holds the given
 * widget. Each bar stays for five seconds.
 */
#include "ui/failure_messages.h"

#include "ui/widgets/snack_bar.h"

namespace {
constexpr int kFailureMessageMs = 5000;  // a little longer than a confirmation: it asks to be read
}  // namespace

const QString kDatabaseReadFailureText = QStringLiteral("تعذّرت قراءة قاعدة البيانات");

QString settingsSaveFailureText(const QString& reason) {
  // %1 takes the reason exactly as AppSettings gives it.
  return QStringLiteral("تعذّر حفظ التغيير: %1").arg(reason);
}

void showDatabaseReadFailure(QWidget* from) { SnackBar::showMessage(from, kDatabaseReadFailureText, kFailureMessageMs); }

void showSettingsSaveFailure(QWidget* from, const QString& reason) {
  SnackBar::showMessage(from, settingsSaveFailureText(reason), kFailureMessageMs);
}
