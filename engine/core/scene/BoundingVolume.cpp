#include "engine/core/scene/BoundingVolume.h"

#include "engine/core/stream/NiStream.h"

BoundingVolumeRegistry g_kBoundingVolumeRegistry = {};

BoundingVolume* ReadBoundingVolume(NiStream& kStream)
{
    int iKind = -1;
    if (!kStream.GetInput().ReadInt32(iKind))
        return nullptr;
    if (iKind < 0 || iKind >= BoundingVolume::KIND_COUNT)
        return nullptr;
    // A kind without reader leaves its fields unread, so the stream cannot go on.
    BoundingVolumeReader pfnRead = g_kBoundingVolumeRegistry.m_apfnReaders[iKind];
    if (!pfnRead)
    {
        kStream.GetInput().MarkFailed();
        return nullptr;
    }
    return pfnRead(kStream);
}
