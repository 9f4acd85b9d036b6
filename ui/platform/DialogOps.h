#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QAction;
class QDialog;
class QWidget;

// The buttons and icon of a message box.
enum class BoxStyle {
    Plain,   // "Aceptar" only, no icon
    Warning, // "Aceptar" only, warning icon
    YesNo,   // "Sí" and "No", no icon
};

// The button that closed a message box.
enum class BoxAnswer { Ok, Yes, No };

// How a modal dialog ended: accepted, or cancelled by any other way.
enum class DialogResult { Ok, Cancel };

// Everything a dialog does that waits for the user's answer. The dialogs call the current
// instance (Dialogs()); the real one shows Qt message boxes, menus and modal loops, tests install
// one that answers from a script.
class DialogOps {
  public:
    virtual ~DialogOps() = default;

    // A message box owned by owner (none: not owned by any window). An empty caption shows the
    // platform's default title.
    virtual BoxAnswer ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                     BoxStyle style) = 0;

    // A pop-up menu of these actions, in order, with its top left corner at globalPos: a
    // separator action shows as a separator, a disabled action is shown but cannot be chosen.
    // The action chosen, which the caller triggers, or null when the menu is dismissed.
    virtual QAction* TrackPopupMenu(QWidget* owner, const QList<QAction*>& actions,
                                    QPoint globalPos) = 0;

    // Runs the dialog modally and returns how it ended. A dialog without parent gets an owner
    // (AdoptActiveWindowAsOwner).
    virtual DialogResult DoModal(QDialog& dialog) = 0;

    // A dialog to choose the file to save into, offering `suggestedPath` (a folder and a file
    // name) and files matching `filter` ("Archivos CSV (*.csv)"); a name typed without the
    // suggestion's suffix gets it. Replacing an existing file is confirmed in it. The path
    // chosen, or empty when the user cancels.
    virtual QString ChooseSaveFile(QWidget* owner, const QString& caption,
                                   const QString& suggestedPath, const QString& filter) = 0;
};

// The current dialog operations: the real ones unless a test has installed its own.
DialogOps& Dialogs();

// Makes ops the current dialog operations (nullptr: the real ones again); returns the previous.
DialogOps* SetDialogOpsForTesting(DialogOps* ops);

// Gives a parentless dialog an owner for a modal run, as the platform does: the innermost modal
// dialog running, otherwise the active window.
void AdoptActiveWindowAsOwner(QDialog& dialog);
