// minizip reads archives through a table of I/O functions; these read an archive held
// in memory. The buffer is not copied and must outlive the archive reader.
#pragma once

#include <minizip/ioapi.h>

struct UnzipMemorySource
{
    const unsigned char* data = nullptr;
    long long size = 0;
};

// Fills aFunctions so that minizip's open reads aSource (the "file name" handed to the
// open call is ignored). Every read and seek stays inside the buffer.
void UnzipFillMemoryFunctions(zlib_filefunc64_def& aFunctions, UnzipMemorySource* aSource);
