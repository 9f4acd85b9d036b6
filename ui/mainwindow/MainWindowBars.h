#pragma once

#include <functional>

class QMenuBar;
class QToolBar;
class QWidget;

// Commands of the main window's menu and toolbar.
enum MainWindowCommand : int {
    kCommandAbout = 32772,       // "Ayuda" > "Acerca de Pernoxa"
    kCommandSalir = 32773,       // "Menu" > "Salir"
    kCommandAboutButton = 32778, // third toolbar button
    kCommandAjustes = 32779,     // "Menu" > "Ajustes", second toolbar button
    kCommandResumen = 32782,     // "Menu" > "Resumen", first toolbar button
};

using CommandHandler = std::function<void(int command)>;

// The main menu: "Menu" with "Resumen", "Ajustes", a separator and "Salir"; "Ayuda" with
// "Acerca de Pernoxa"; each title and item with its underlined letter (Alt+M opens "Menu", F10
// too). Each item's action is named "action<command>" and hands its command to onCommand.
QMenuBar* CreateMainMenu(QWidget* parent, const CommandHandler& onCommand);

// The toolbar: three 28 × 28 buttons cut from one strip of images, "Resumen", "Ajustes" and
// the About box, with separators between them and no tooltips. Each button is named
// "tool<command>". Null when the images cannot be loaded.
QToolBar* CreateMainToolBar(QWidget* parent, const CommandHandler& onCommand);
