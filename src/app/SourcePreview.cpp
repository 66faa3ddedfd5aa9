// Enter or a double click on a name of the BDF/PCF list.
#include "app/CMainDlg.h"

// The preview of a source font belongs to the viewer; until it is there,
// the keys that open it do nothing else (Enter never starts Convert).
void CMainDlg::ShowSourcePreview() {}
