// The device dialogs' template, built in memory in the system's dialog-template layout: a
// header with style, control count, size, title and font, then the nine controls, each on a
// 4-byte boundary with its class and text as UTF-16 and an empty creation-data word. The two
// dialogs differ only in the label beside the adapter (Direct3D 8) or driver (Direct3D 7)
// list.
#pragma once

#include <vector>

namespace NiDeviceDialogTemplate
{
// Control ids.
enum
{
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_ADAPTER_LIST = 1000,
    ID_MODE_LIST = 1001,
    ID_RESOLUTION_LIST = 1002,
    ID_ZBUFFER_BOX = 1003,
    ID_LABEL = 0xFFFF
};

const unsigned int kBufferSize = 900;
const unsigned int kDialogStyle = 0x90C80BC4;

// The template in a zeroed buffer of kBufferSize bytes.
std::vector<unsigned char> Build(bool bDirect3D8);
} // namespace NiDeviceDialogTemplate
