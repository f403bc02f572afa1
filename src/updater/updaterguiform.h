#pragma once

// The update dialog's generated form, for code outside the dialog (tests)
// that looks at its widgets.
#include "ui_updatergui.h"
