#pragma once

class QAction;
class QMenuBar;
class QObject;
class QToolBar;
class QWidget;

// The ids of the main window's commands, which their actions carry as data and in their names.
enum MainWindowCommand : int {
    kCommandAbout = 32772,       // "Ayuda" > "Acerca de Pernoxa"
    kCommandSalir = 32773,       // "Menu" > "Salir"
    kCommandAboutButton = 32778, // third toolbar button
    kCommandAjustes = 32779,     // "Menu" > "Ajustes", second toolbar button
    kCommandResumen = 32782,     // "Menu" > "Resumen", first toolbar button
};

// The main window's commands, each an action named "action<id>" with its id as data, which
// the window connects to what it does. "Resumen" and "Ajustes" are both in the menu and on the
// toolbar; the toolbar's About button is a command of its own.
struct MainWindowActions {
    QAction* resumen;
    QAction* ajustes;
    QAction* salir;
    QAction* about;
    QAction* aboutButton;
};

// The actions, owned by `owner`, with their texts and their underlined letters ("&Resumen").
MainWindowActions CreateMainWindowActions(QObject* owner);

// The main menu: "Menu" with "Resumen", "Ajustes", a separator and "Salir"; "Ayuda" with
// "Acerca de Pernoxa"; each title and item with its underlined letter (Alt+M opens "Menu", F10
// too).
QMenuBar* CreateMainMenu(QWidget* parent, const MainWindowActions& actions);

// The toolbar: three 28 × 28 buttons cut from one strip of images, "Resumen", "Ajustes" and
// the About box, with separators between them and no tooltips. Each button is named
// "tool<id>" and carries the id as its control id. Null when the images cannot be loaded.
QToolBar* CreateMainToolBar(QWidget* parent, const MainWindowActions& actions);
