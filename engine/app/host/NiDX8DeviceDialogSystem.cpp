// Outside Windows there is no dialog to show: it counts as cancelled.
#include "engine/app/NiDX8DeviceDialog.h"

bool NiDX8DeviceDialog::RunSystemDialog(void*, NiDX8DeviceDialog&)
{
    return false;
}
