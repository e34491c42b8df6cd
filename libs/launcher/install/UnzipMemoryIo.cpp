/*
 * Serves minizip's I/O table from a memory buffer. Opening creates a MemoryView, which minizip
 * passes back as the stream of the later calls until CloseView deletes it; the source is only
 * pointed to, not owned. ReadView and SeekView keep the position between 0 and the buffer's size.
 */
#include "libs/launcher/install/UnzipMemoryIo.h"

#include <cstring>

namespace
{
// One open view of the buffer: its own read position.
struct MemoryView
{
    UnzipMemorySource* source;
    long long position;
    // Set by a write attempt and not cleared again; ErrorView reports it.
    bool failed;
};

voidpf ZCALLBACK OpenView(voidpf aOpaque, const void*, int aMode)
{
    UnzipMemorySource* source = static_cast<UnzipMemorySource*>(aOpaque);
    if (source == nullptr || source->data == nullptr || (aMode & ZLIB_FILEFUNC_MODE_WRITE) != 0)
        return nullptr;
    return new MemoryView{source, 0, false};
}

uLong ZCALLBACK ReadView(voidpf, voidpf aStream, void* aBuffer, uLong aSize)
{
    MemoryView* view = static_cast<MemoryView*>(aStream);
    // With size 100 and position 90, a request for 64 bytes copies 10. The short count is how
    // minizip learns that the data ended.
    long long left = view->source->size - view->position;
    if (left <= 0)
        return 0;
    uLong count = static_cast<long long>(aSize) > left ? static_cast<uLong>(left) : aSize;
    std::memcpy(aBuffer, view->source->data + view->position, count);
    view->position += count;
    return count;
}

uLong ZCALLBACK WriteView(voidpf, voidpf aStream, const void*, uLong)
{
    static_cast<MemoryView*>(aStream)->failed = true;
    return 0;
}

ZPOS64_T ZCALLBACK TellView(voidpf, voidpf aStream)
{
    return static_cast<ZPOS64_T>(static_cast<MemoryView*>(aStream)->position);
}

long ZCALLBACK SeekView(voidpf, voidpf aStream, ZPOS64_T aOffset, int aOrigin)
{
    MemoryView* view = static_cast<MemoryView*>(aStream);
    long long size = view->source->size;
    long long base;
    switch (aOrigin)
    {
        case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
        case ZLIB_FILEFUNC_SEEK_CUR: base = view->position; break;
        case ZLIB_FILEFUNC_SEEK_END: base = size; break;
        default: return -1;
    }
    // The offset is unsigned; a position outside the buffer is refused, never wrapped.
    if (aOffset > static_cast<ZPOS64_T>(size))
        return -1;
    // The check above makes the cast fit. With size 100, offset 20 from position 90 gives 110 and
    // is refused, leaving the position at 90; offset 0 from the end gives 100, which is allowed
    // and reads nothing.
    long long target = base + static_cast<long long>(aOffset);
    if (target < 0 || target > size)
        return -1;
    view->position = target;
    return 0;
}

int ZCALLBACK CloseView(voidpf, voidpf aStream)
{
    delete static_cast<MemoryView*>(aStream);
    return 0;
}

int ZCALLBACK ErrorView(voidpf, voidpf aStream)
{
    return static_cast<MemoryView*>(aStream)->failed ? 1 : 0;
}
}

void UnzipFillMemoryFunctions(zlib_filefunc64_def& aFunctions, UnzipMemorySource* aSource)
{
    aFunctions.zopen64_file = OpenView;
    aFunctions.zread_file = ReadView;
    aFunctions.zwrite_file = WriteView;
    aFunctions.ztell64_file = TellView;
    aFunctions.zseek64_file = SeekView;
    aFunctions.zclose_file = CloseView;
    aFunctions.zerror_file = ErrorView;
    aFunctions.opaque = aSource;
}
