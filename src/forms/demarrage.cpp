/*
 * Creates the windows through CreateForm; as the application destroys the last created first,
 * Form1 outlives the windows that read its settings.
 */
#include "forms/demarrage.h"

#include "forms/Uaideexperimental.h"
#include "forms/Uanalyse.h"
#include "forms/Ukorvanel.h"
#include "forms/Umethregpas.h"
#include "forms/apropos.h"
#include "platform/application.h"

void CreerLesFenetres() {
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Application->CreateForm(OKBottomDlg1);
    Application->CreateForm(AboutBox);
    Application->CreateForm(Form2);
}
