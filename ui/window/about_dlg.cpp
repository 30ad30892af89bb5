/*
 * Ties the About box to its dialog template through the id IDD_ABOUTBOX.
 */
#include "about_dlg.h"

#include "resource.h"

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
