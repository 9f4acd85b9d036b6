#pragma once

#include <string>

// Without a graphical session Qt cannot make the application object: it prints an English
// platform error and aborts the program. Around that construction Qt's messages are held back.
// A fatal one ends the program at once with the Spanish explanation below on standard error and
// exit status 1; the others are passed on as usual once the application object exists.
void HoldQtMessagesWhileOpeningDisplay();
void ReleaseQtMessagesAfterOpeningDisplay();

// "tasvel necesita una sesión gráfica …", with what the environment says about the display and
// the way to the command-line companion.
std::string NoDisplayMessage();
