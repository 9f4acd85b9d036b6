#include "ui/mainwindow/MainWindowBars.h"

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

constexpr int kButtonImageSize = 28;

QAction* AddCommand(QMenu* menu, const QString& text, int command,
                    const CommandHandler& onCommand) {
    QAction* action = menu->addAction(text);
    action->setObjectName(QStringLiteral("action%1").arg(command));
    QObject::connect(action, &QAction::triggered, menu,
                     [onCommand, command] { onCommand(command); });
    return action;
}

// Keeps the toolbar's buttons from showing their names as tooltips.
class ToolTipBlocker : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QMenuBar* CreateMainMenu(QWidget* parent, const CommandHandler& onCommand) {
    auto* bar = new QMenuBar(parent);
    // The underlined letters: Alt with the title's letter opens a menu, the item's letter in an
    // open menu runs it.
    QMenu* menu = bar->addMenu(QStringLiteral("&Menu"));
    AddCommand(menu, QStringLiteral("&Resumen"), kCommandResumen, onCommand);
    AddCommand(menu, QStringLiteral("&Ajustes"), kCommandAjustes, onCommand);
    menu->addSeparator();
    AddCommand(menu, QStringLiteral("&Salir"), kCommandSalir, onCommand);
    QMenu* help = bar->addMenu(QStringLiteral("Ay&uda"));
    AddCommand(help, QStringLiteral("&Acerca de Pernoxa"), kCommandAbout, onCommand);
    // F10 opens the first menu, as in desktop programs.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), parent);
    QObject::connect(f10, &QShortcut::activated, bar,
                     [bar] { bar->setActiveAction(bar->actions().constFirst()); });
    return bar;
}

QToolBar* CreateMainToolBar(QWidget* parent, const CommandHandler& onCommand) {
    const QPixmap strip(QStringLiteral(":/images/toolbar.png"));
    if (strip.isNull() || strip.width() < 3 * kButtonImageSize) {
        return nullptr;
    }
    struct Button {
        int command;
        const char* name;
    };
    constexpr std::array<Button, 3> kButtons{{{kCommandResumen, "Resumen"},
                                              {kCommandAjustes, "Ajustes"},
                                              {kCommandAboutButton, "Acerca de Pernoxa"}}};

    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(kButtonImageSize, kButtonImageSize));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (i > 0) {
            bar->addSeparator();
        }
        const int command = kButtons[i].command;
        const QPixmap image = strip.copy(static_cast<int>(i) * kButtonImageSize, 0,
                                         kButtonImageSize, kButtonImageSize);
        QAction* action = bar->addAction(QIcon(image), QString::fromUtf8(kButtons[i].name));
        QObject::connect(action, &QAction::triggered, bar,
                         [onCommand, command] { onCommand(command); });
        QWidget* button = bar->widgetForAction(action);
        button->setObjectName(QStringLiteral("tool%1").arg(command));
        button->installEventFilter(new ToolTipBlocker(button));
    }
    return bar;
}
