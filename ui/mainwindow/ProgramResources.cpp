#include "ui/mainwindow/ProgramResources.h"

// Outside any namespace: the macro declares the resource's initialiser by its global name.
void InitProgramResources() {
    Q_INIT_RESOURCE(tasvel);
}

QIcon ProgramIcon() {
    InitProgramResources();
    QIcon icon;
    for (const int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/images/tasvel-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
