/*
 * Tests the lookup of a control by the number at the end of its object name, limited to the
 * widgets of one window and to the requested type.
 */
#include "ui/platform/ControlById.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

QWidget* Named(QWidget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

TEST(ControlByIdTest, FindsAControlOfItsOwnWindowByTheIdInItsName) {
    QDialog dialog;
    QWidget* edit = Named(new QLineEdit(&dialog), "edit1025");
    QWidget* box = Named(new QCheckBox(&dialog), "check1042");
    // Its name has the same start as 1025, so the match on 1025 must take the whole number.
    Named(new QLineEdit(&dialog), "edit10250");
    Named(new QLabel(&dialog), "labelNombre");
    // Found even though it is a grandchild of the dialog, under a plain widget.
    QWidget* nested = Named(new QLineEdit(Named(new QWidget(&dialog), "page")), "edit1006");
    // A dialog owned by this one keeps its controls to itself.
    auto* owned = new QDialog(&dialog);
    Named(new QLineEdit(owned), "edit1027");

    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 1025), edit);
    EXPECT_EQ(ControlById<QCheckBox>(&dialog, 1042), box);
    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 1006), nested);
    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 10250)->objectName(), "edit10250");
    // The id exists, but the requested type does not match, so the typed lookup gives null.
    EXPECT_EQ(ControlById<QLineEdit>(&dialog, 1042), nullptr) << "a check box is no edit";
    EXPECT_EQ(FindControlById(&dialog, 1027), nullptr);
    // No control carries this id, so the lookup finds nothing.
    EXPECT_EQ(FindControlById(&dialog, 1), nullptr);
    EXPECT_NE(FindControlById(owned, 1027), nullptr);
}

} // namespace
