#pragma once

// What an edit of the save changed, as the editing model tells its listeners.
enum class EditPart {
    Everything,  // another save was loaded: every list and page starts afresh
    Header,      // words of the header block (the basic page)
    Equipment,   // rows of the equipment list
    Goods,       // rows of the goods list
    Souls,       // rows of the soul table
};

struct EditChange {
    EditPart part = EditPart::Everything;
    int firstRow = 0;  // the rows changed, first to last; none when lastRow < firstRow
    int lastRow = -1;
    int rowCount = 0;  // the list's rows after the edit
    // Rows were taken out in between: a row now holds what another row held, so
    // selection and current row do not carry over.
    bool rowsMoved = false;
    // False when the save is as it was (a refused change told so that views redraw
    // lists rebuilt from the same tables).
    bool saveChanged = true;
    // Told by an undo or redo: the part holds what a step put back, so a page that
    // keeps its own copy (the basic page) takes the save's again.
    bool restored = false;

    bool operator==(const EditChange&) const = default;
};
