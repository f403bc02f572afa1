#pragma once

// The main window's designer form, for code outside the window that checks
// the form on its own (the generated header is found next to the .ui file
// only from this folder).
#include "ui_mainwindow.h"
