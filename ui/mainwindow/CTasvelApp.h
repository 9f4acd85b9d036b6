#pragma once

// The application: sets the settings' company key and runs the main window; when the main
// window closes, the program ends.
class CTasvelApp {
  public:
    // Runs the main window modally and destroys it. False: the program ends with the window
    // rather than going on with an event loop of its own.
    bool InitInstance();
};
