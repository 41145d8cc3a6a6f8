.pragma library

// Rules of the merge window's list, kept free of items so that tests can read them as tables.

// Where an entry dragged from index `from` lands when dropped before the entry at `to`
// (count for the end); -1 when it stays where it is.
function movedIndex(from, to) {
    var target = from < to ? to - 1 : to
    return target === from ? -1 : target
}

// The insertion index for a point `y` in list content coordinates: the entry under it, or the
// end below the last entry.
function insertionIndexAt(y, entryHeight, count) {
    if (y < 0)
        return 0
    return Math.min(Math.floor(y / entryHeight), count)
}

// The top of the insertion marker: above the first entry for 0, else below the entry before.
function markerY(index, entryHeight) {
    return index * entryHeight
}

// The Combine Files button moves left of the scroll bar once the list scrolls.
function combineButtonRightMargin(count) {
    return count > 8 ? 52 : 40
}
