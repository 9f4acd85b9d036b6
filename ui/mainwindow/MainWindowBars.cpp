/*
 * Builds the main window's commands as actions, then a menu and a toolbar that share them, so
 * "Resumen" and "Ajustes" run the same slot from either place. Each action carries its command
 * number as data and in its object name; the toolbar reads that number back to name each button
 * and give it a control id. The button pictures are cut from one strip image. If the strip is
 * missing or too narrow, no toolbar is made and the caller gets null.
 */
#include "ui/mainwindow/MainWindowBars.h"

#include "ui/platform/ControlId.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace {

// Side of each square button picture, both within the strip and as the toolbar's icon size.
constexpr int kButtonImageSize = 28;

QAction* CommandAction(QObject* owner, const QString& text, MainWindowCommand command) {
    auto* action = new QAction(text, owner);
    // Named action<command>, and the same number is kept in data for the toolbar to read back.
    action->setObjectName(QStringLiteral("action%1").arg(command));
    action->setData(command);
    // On the toolbar the action shows its picture; in the menu, its text only.
    action->setIconVisibleInMenu(false);
    return action;
}

// Keeps the toolbar's buttons from showing their names as tooltips.
class ToolTipBlocker : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Tooltip events are swallowed here; every other event goes on as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

MainWindowActions CreateMainWindowActions(QObject* owner) {
    return {
        CommandAction(owner, QStringLiteral("&Resumen"), kCommandResumen),
        CommandAction(owner, QStringLiteral("&Ajustes"), kCommandAjustes),
        CommandAction(owner, QStringLiteral("&Salir"), kCommandSalir),
        CommandAction(owner, QStringLiteral("&Acerca de Pernoxa"), kCommandAbout),
        CommandAction(owner, QStringLiteral("Acerca de Pernoxa"), kCommandAboutButton),
    };
}

QMenuBar* CreateMainMenu(QWidget* parent, const MainWindowActions& actions) {
    auto* bar = new QMenuBar(parent);
    // The underlined letters: Alt with the title's letter opens a menu, the item's letter in an
    // open menu runs it.
    QMenu* menu = bar->addMenu(QStringLiteral("&Menu"));
    menu->addAction(actions.resumen);
    menu->addAction(actions.ajustes);
    menu->addSeparator();
    menu->addAction(actions.salir);
    QMenu* help = bar->addMenu(QStringLiteral("Ay&uda"));
    help->addAction(actions.about);
    // F10 opens the first menu, as in desktop programs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), parent);
    QObject::connect(f10, &QShortcut::activated, bar,
                     [bar] { bar->setActiveAction(bar->actions().constFirst()); });
    return bar;
}

QToolBar* CreateMainToolBar(QWidget* parent, const MainWindowActions& actions) {
    const QPixmap strip(QStringLiteral(":/images/toolbar.png"));
    // Three pictures side by side: a strip narrower than 84 pixels cannot supply them all.
    if (strip.isNull() || strip.width() < 3 * kButtonImageSize) {
        return nullptr;
    }
    const std::array<QAction*, 3> buttons{actions.resumen, actions.ajustes, actions.aboutButton};

    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kButtonImageSize, kButtonImageSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) {
            bar->addSeparator();
        }
        QAction* action = buttons[i];
        // Button i takes the square starting at x = i × 28; the third, i = 2, takes the pixels
        // from 56 to 83.
        action->setIcon(QIcon(strip.copy(static_cast<int>(i) * kButtonImageSize, 0,
                                         kButtonImageSize, kButtonImageSize)));
        bar->addAction(action);
        QWidget* button = bar->widgetForAction(action);
        // The command number stored by CommandAction names the button tool<command> and gives it
        // its control id.
        const int command = action->data().toInt();
        button->setObjectName(QStringLiteral("tool%1").arg(command));
        SetControlId(button, command);
        button->installEventFilter(new ToolTipBlocker(button));
    }
    return bar;
}
