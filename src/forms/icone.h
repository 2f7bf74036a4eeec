#pragma once

#include <QPixmap>

// The program's icon, drawn here: a DC motor inside its feedback loop,
// 32 x 32 in the sixteen colours of a classic display.
QPixmap IconeProgramme();
