#pragma once

class QAbstractButton;
class QComboBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

// Moves the focus to a control of a dialog, as the dialog manager does: an edit (also the edit
// part of a combo box) gets its whole text selected. Before the dialog is shown, the control
// receives the focus when the dialog appears.
void MoveFocusTo(QWidget* control);

// Makes button the dialog's default button: Enter pressed in an edit, a check box or a combo
// box presses it. A push button that has the focus is the default while it has it.
void SetDefaultButton(QDialog* dialog, QPushButton* button);

// A field the clerk only reads shows the start of its text when the text is longer than the
// field ("Hostal, pensión, ..."), as a read-only edit does: every text set from the program
// leaves the cursor at its start, not at its end.
void ShowStartOfText(QLineEdit* field);

// A combo box whose entries are longer than the box: its open list is as wide as its longest
// entry, and the closed box shows the start of the chosen entry, cut at its right edge, also
// while the whole text is selected. Call it once the entries are in.
void FitComboToLongEntries(QComboBox* combo);

// Check box state: 0 clears the box, any other value ticks it (a two-state box has no third
// state). GetCheck yields 0 or 1.
void SetCheck(QAbstractButton* box, int state);
int GetCheck(const QAbstractButton* box);

// Selects entry index of a combo box; a value outside the entries leaves no entry selected and
// the edit part empty.
void SetComboSelection(QComboBox* combo, int index);

// The selected entry of a combo box, or -1. Text typed into an editable box's edit part selects
// the entry that reads the same (case aside); text that matches no entry leaves no selection.
int ComboSelection(const QComboBox* combo);
