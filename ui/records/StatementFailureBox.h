#pragma once

#include "register/FailureReporter.h"

class QWidget;

// Shows a failed statement's error text in a warning box owned by owner, without a caption of
// its own; the action that ran the statement then goes on.
FailureReporter StatementFailureBox(QWidget* owner);
