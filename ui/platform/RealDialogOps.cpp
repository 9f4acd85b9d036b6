#include "ui/platform/RealDialogOps.h"

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QSpacerItem>
#include <QStyle>

#include <map>

namespace {

// The title a box without caption of its own shows.
const QString kDefaultBoxCaption = QStringLiteral("Error");

// The caption's width in a bold title font a quarter larger than the box's, and room for the
// window's icon and buttons.
int CaptionWidth(const QString& caption, const QFont& boxFont, const QStyle& style) {
    QFont title = boxFont;
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() * 1.25);
    const int titleBarButtons = 4 * style.pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(title).horizontalAdvance(caption) + titleBarButtons;
}

// Keeps the box at least as wide as its caption. Window managers draw the caption in a title
// font of their own, often bold and larger than the box's text, between an icon and up to
// three buttons; Qt's allowance for it is smaller, so a short question under a longer caption
// cut it ("Confi…rrado").
void FitCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const int width = CaptionWidth(box.windowTitle(), box.font(), *box.style());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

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
    FitCaption(box);
    box.exec();
    if (style != BoxStyle::YesNo) {
        return BoxAnswer::Ok;
    }
    return box.clickedButton() == box.button(QMessageBox::Yes) ? BoxAnswer::Yes : BoxAnswer::No;
}

QAction* RealDialogOps::TrackPopupMenu(QWidget* owner, const QList<QAction*>& actions,
                                       QPoint globalPos) {
    // The menu shows stand-ins of the actions, so that the chosen one is triggered by the
    // caller once the menu has closed, and not from inside its loop.
    QMenu menu(owner);
    std::map<const QAction*, QAction*> shown;
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* standIn = menu.addAction(action->text());
        standIn->setEnabled(action->isEnabled());
        shown[standIn] = action;
    }
    const auto chosen = shown.find(menu.exec(globalPos));
    return chosen != shown.end() ? chosen->second : nullptr;
}

DialogResult RealDialogOps::DoModal(QDialog& dialog) {
    AdoptActiveWindowAsOwner(dialog);
    const QPointer<QWidget> owner =
        dialog.parentWidget() != nullptr ? dialog.parentWidget()->window() : nullptr;
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The keyboard goes back to the owner, to the control that had it. Left to the window
    // system, a box the dialog showed just before it closed (a message on "Aceptar") can leave
    // the keyboard with no window at all until a click.
    if (owner != nullptr && owner->isVisible()) {
        owner->activateWindow();
    }
    return accepted ? DialogResult::Ok : DialogResult::Cancel;
}

QString RealDialogOps::ChooseSaveFile(QWidget* owner, const QString& caption,
                                      const QString& suggestedPath, const QString& filter) {
    // QFileDialog::getSaveFileName, with the suggestion's suffix added to a bare name; the
    // dialog's own texts come from the Spanish translations installed at start.
    QFileDialog dialog(owner, caption, suggestedPath, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QFileInfo(suggestedPath).suffix());
    dialog.selectFile(suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}
