#pragma once

// Creates the program's five windows, hidden, each owned by the application
// and set as its global before its creation handler runs, in this order:
// Form1 (the first, so the main window), Form3, OKBottomDlg1, AboutBox, Form2.
void CreerLesFenetres();
