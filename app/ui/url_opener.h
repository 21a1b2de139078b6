#pragma once

#include <QUrl>
#include <functional>

// Hands a link to the system (the web browser) and tells whether it opened.
// Screens take one as a parameter so tests can record the links instead.
using UrlOpener = std::function<bool(const QUrl& url)>;

// QDesktopServices::openUrl.
UrlOpener systemUrlOpener();

// Links that come from data may be handed to the system only when they are
// web pages (http or https with a host): anything else could start a local
// program or open a local file.
bool isWebLink(const QUrl& url);
