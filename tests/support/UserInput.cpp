/*
 * Drives widgets through QTest key and mouse events, so the widgets under test react as they do to
 * a real user.
 */
#include "tests/support/UserInput.h"

#include <QAbstractButton>
#include <QTest>

void TypeText(QWidget* widget, const QString& text) {
    for (const QChar character : text) {
        // ASCII characters go through keyClick by character. The others are sent as press and
        // release events carrying the character as text with an unknown key, which a text edit
        // still inserts.
        if (character.unicode() < 0x80) {
            QTest::keyClick(widget, character.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        }
    }
}

void ClearText(QWidget* widget) {
    // Selects everything first, so a single Delete empties the edit.
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(widget, Qt::Key_Delete);
}

void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void PressKey(QWidget* widget, int key) {
    QTest::keyClick(widget, static_cast<Qt::Key>(key));
}
