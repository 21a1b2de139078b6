/*
 * Supplies the system link opener and the check that a link is an http or https page with a host.
 */
#include "ui/url_opener.h"

#include <QDesktopServices>

UrlOpener systemUrlOpener() {
  return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

bool isWebLink(const QUrl& url) {
  // Lower-cased so a scheme written in capitals still matches.
  const QString scheme = url.scheme().toLower();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}
