// Outside Windows there is no dialog to show: it counts as cancelled.
#include "libs/engine/app/NiDeviceDialog.h"

bool NiDeviceDialog::RunSystemDialog(void*, NiDeviceDialog&)
{
    return false;
}
