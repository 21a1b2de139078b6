#pragma once

class CenteredColumn;
class QObject;
class QTimer;

// Pieces shared by the sections that search as the reader types.

// The single-shot timer that waits for a pause in typing; restarting it drops
// the pending search.
QTimer* makeDebounceTimer(int milliseconds, QObject* parent);

// The column above a section's list that holds its field, chips and summary:
// at the reading width, margins 16 (4 below), spacing 10.
CenteredColumn* makeSearchHeader();
