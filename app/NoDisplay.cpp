/*
 * Sits between Qt's message output and the making of the application object, and Hold must come
 * before Release. While HoldOrEnd is installed, it copies each non-fatal message and its context
 * strings into a shared vector under a mutex. A fatal message ends the process with a Spanish
 * explanation built from DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM. Release puts back the
 * handler that was there before and replays the stored messages through it, in the order they
 * arrived.
 */
#include "app/NoDisplay.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace {

// One message of Qt's, kept with copies of its context.
struct HeldMessage {
    QtMsgType type;
    // Owned strings, so the context rebuilt at replay points into storage that this struct keeps
    // alive.
    std::string file;
    int line;
    std::string function;
    std::string category;
    QString text;
};

std::mutex heldMutex;
std::vector<HeldMessage> held;
// Whatever handler Hold replaced; Release reinstalls it and sends each held message through it.
QtMessageHandler passOn = nullptr;

std::string Environment(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The only fatal message while the application object is made is Qt's platform error.
        const std::string message = NoDisplayMessage();
        std::fputs(message.c_str(), stderr);
        std::fflush(stderr);
        // _Exit skips atexit handlers and static destructors, so nothing else is printed after the
        // explanation, and the status is 1.
        std::_Exit(1);
    }
    const std::lock_guard lock(heldMutex);
    held.push_back({type, context.file != nullptr ? context.file : "", context.line,
                    context.function != nullptr ? context.function : "",
                    context.category != nullptr ? context.category : "", text});
}

} // namespace

void HoldQtMessagesWhileOpeningDisplay() {
    passOn = qInstallMessageHandler(HoldOrEnd);
}

void ReleaseQtMessagesAfterOpeningDisplay() {
    qInstallMessageHandler(passOn);
    std::vector<HeldMessage> messages;
    {
        const std::lock_guard lock(heldMutex);
        // The vector is swapped out while the lock is held, so the replay below runs without
        // holding it.
        messages.swap(held);
    }
    for (const HeldMessage& message : messages) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        passOn(message.type, context, message.text);
    }
}

std::string NoDisplayMessage() {
    std::string reason;
    // The first variable that is not empty decides the reason. With DISPLAY=":0" the reason reads
    // "no se puede conectar con la pantalla :0". With none of the three set, the reason says
    // DISPLAY is not defined.
    if (const std::string x11 = Environment("DISPLAY"); !x11.empty()) {
        reason = "no se puede conectar con la pantalla " + x11;
    } else if (const std::string wayland = Environment("WAYLAND_DISPLAY"); !wayland.empty()) {
        reason = "no se puede conectar con la pantalla " + wayland;
    } else if (const std::string platform = Environment("QT_QPA_PLATFORM"); !platform.empty()) {
        reason = "la plataforma gráfica " + platform + " no se puede abrir";
    } else {
        reason = "DISPLAY no está definido";
    }
    return "tasvel necesita una sesión gráfica: no hay pantalla (" + reason +
           "), y su ventana no puede abrirse aquí.\n"
           "Sin pantalla, use el programa de línea de órdenes tasvel-cli, por ejemplo:\n"
           "  tasvel-cli quote --category 1 --persons 2 2016-07-10 2016-07-17\n"
           "  tasvel-cli --help\n"
           "o abra la ventana en una pantalla virtual: xvfb-run -a tasvel\n";
}
