// Item order and search of the list controls. Items keep the program's bytes and are compared by
// them: an item equals only the same bytes (Linux names are case-sensitive); the sorted order
// puts names that differ only in ASCII letter case side by side.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "platform/afx_types.h"

// Where a new item goes in a sorted list of `count` items: by the bytes with each ASCII letter
// that starts a character folded to lower case (a byte inside a CP932 character never is), then
// by the raw bytes; after every item that does not compare greater, so equal items keep the
// order they were added in.
int SortedInsertPosition(int count, const std::function<QByteArray(int)>& itemAt, const QByteArray& text);

// The first item after `startAfter` (-1: from the top) of the same bytes as text, going on from
// the top when the end is reached; -1 when none.
int FindExact(int count, const std::function<QByteArray(int)>& itemAt, int startAfter, const QByteArray& text);

// Copies an item's bytes with their terminator into the caller's buffer and gives the length;
// -1 (buffer left empty) for a missing item or one that does not fit: it is refused, never cut.
int CopyItemText(const QByteArray& bytes, bool exists, TextBuffer* buffer);
