#include "ui/platform/RealDialogOps.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>

#include <map>

namespace {

// The title a box without caption of its own shows.
const QString kDefaultBoxCaption = QStringLiteral("Error");

} // namespace

BoxAnswer RealDialogOps::ShowMessageBox(QWidget* owner, const QString& text, const QString& caption,
                                        BoxStyle style) {
    QMessageBox box(owner);
    box.setWindowTitle(caption.isEmpty() ? kDefaultBoxCaption : caption);
    // Texts come from the database and the clerk too: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(style == BoxStyle::Warning ? QMessageBox::Warning : QMessageBox::NoIcon);
    if (style == BoxStyle::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    box.exec();
    if (style != BoxStyle::YesNo) {
        return BoxAnswer::Ok;
    }
    return box.clickedButton() == box.button(QMessageBox::Yes) ? BoxAnswer::Yes : BoxAnswer::No;
}

int RealDialogOps::TrackPopupMenu(QWidget* owner, const std::vector<PopupMenuItem>& items,
                                  QPoint globalPos) {
    QMenu menu(owner);
    std::map<const QAction*, int> ids;
    for (const PopupMenuItem& item : items) {
        if (item.separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(item.text);
        action->setEnabled(item.enabled);
        ids[action] = item.id;
    }
    const QAction* chosen = menu.exec(globalPos);
    const auto found = ids.find(chosen);
    return found != ids.end() ? found->second : 0;
}

DialogResult RealDialogOps::DoModal(QDialog& dialog) {
    AdoptActiveWindowAsOwner(dialog);
    return dialog.exec() == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}
