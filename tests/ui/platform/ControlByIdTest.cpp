/*
 * Checks that a control of a dialog is found by the integer id given with SetControlId or by its
 * object name, through nested widgets but not inside a dialog owned by the one searched. A typed
 * lookup returns null when the control it finds is of another class.
 */
#include "tests/support/ControlById.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Sets the object name and returns the same widget, so a control can be created and named in one
// expression.
QWidget* Named(QWidget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

QWidget* WithId(QWidget* widget, const char* name, int id) {
    SetControlId(Named(widget, name), id);
    return widget;
}

TEST(ControlByIdTest, FindsAControlOfItsOwnWindowByItsIdOrItsName) {
    QDialog dialog;
    QWidget* edit = WithId(new QLineEdit(&dialog), "referenceEdit", 1025);
    QWidget* box = WithId(new QCheckBox(&dialog), "printOnSaveBox", 1042);
    WithId(new QLineEdit(&dialog), "otherEdit", 10250);
    Named(new QLabel(&dialog), "labelNombre");
    // A name that ends in digits carries no id.
    Named(new QLineEdit(&dialog), "edit1030");
    // The edit's parent is a plain named widget, so this lookup has to reach a grandchild of the
    // dialog.
    QWidget* nested =
        WithId(new QLineEdit(Named(new QWidget(&dialog), "page")), "personsEdit", 1006);
    // A dialog owned by this one keeps its controls to itself.
    auto* owned = new QDialog(&dialog);
    WithId(new QLineEdit(owned), "idEdit", 1027);

    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 1025), edit);
    EXPECT_EQ(ControlById<QCheckBox>(&dialog, 1042), box);
    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 1006), nested);
    // 10250 begins with the digits of 1025; ids are matched whole, so each lookup finds its own
    // edit.
    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 10250)->objectName(), "otherEdit");
    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 1042), nullptr) << "a check box is no edit";
    EXPECT_EQ(FindControlById(&dialog, 1027), nullptr);
    EXPECT_EQ(FindControlById(&dialog, 1030), nullptr);
    EXPECT_EQ(FindControlById(&dialog, 1), nullptr);
    EXPECT_NE(FindControlById(owned, 1027), nullptr);

    EXPECT_EQ(ControlNamed<QLineEdit>(&dialog, "referenceEdit"), edit);
    EXPECT_EQ(ControlNamed<QLineEdit>(&dialog, "personsEdit"), nested);
    EXPECT_EQ(ControlNamed<QLineEdit>(&dialog, "printOnSaveBox"), nullptr);
    EXPECT_EQ(FindControlByName(&dialog, "idEdit"), nullptr);
    EXPECT_NE(FindControlByName(owned, "idEdit"), nullptr);
}

} // namespace
