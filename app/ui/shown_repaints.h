#pragma once

#include <QCoreApplication>
#include <QEvent>

// Each widget shown inside a visible window asks for a repaint of its own,
// queued behind the window's next paint, so a page or section shown for the
// first time was painted twice. Called once the new widgets are shown, this
// takes those requests at once and they join that next paint.
inline void joinShownRepaints() { QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater); }
