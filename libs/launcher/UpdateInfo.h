// One pending update of the update server's list.
#pragma once

#include "libs/foundation/text/QNVString.h"

struct UpdateInfo
{
    // Kind of an update that cannot be installed here: text is a web link for the user.
    static const int kWebLink = 0;

    int version = 0; // the installation's version once this update is in; the sort key
    int kind = -1;   // kWebLink, or any other value: text is a ZIP archive's address
    QNVString text;  // archive address or web link
    int size = 0;    // disk space the update needs, in kilobytes
};
