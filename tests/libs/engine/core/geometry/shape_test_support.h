// Small builders for the geometry tests: arrays handed to data objects, scene files in memory
// and hand-made data records.
#pragma once

#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/stream/NiStream.h"

#include <vector>

inline NiPoint3* Points(const std::vector<NiPoint3>& kPoints)
{
    NiPoint3* pkArray = new NiPoint3[kPoints.size()];
    for (size_t i = 0; i < kPoints.size(); ++i)
        pkArray[i] = kPoints[i];
    return pkArray;
}

inline unsigned short* Indices(const std::vector<unsigned short>& kIndices)
{
    unsigned short* pusArray = new unsigned short[kIndices.size()];
    for (size_t i = 0; i < kIndices.size(); ++i)
        pusArray[i] = kIndices[i];
    return pusArray;
}

inline bool LoadBytes(const std::vector<unsigned char>& kBytes, NiStream& kStream)
{
    MemoryBinaryStream kIn(kBytes);
    return kStream.Load(&kIn);
}

// Saves the object as the only top-level object and loads the file back into kStream; the
// loaded object, or none when loading failed.
inline NiObject* RoundTrip(NiObject* pkObject, NiStream& kStream)
{
    if (!LoadBytes(SaveToBytes(pkObject), kStream) || kStream.GetObjectCount() != 1)
        return nullptr;
    return kStream.GetObjectAt(0);
}

// A file of one geometry-data object of the current version: the class name, then the
// geometry-data record with positions (i, i % 2, 0) for the given vertices and nothing else. The
// caller appends the rest of the record and the top-level list.
inline RecordBytes GeometryDataFile(const char* pcClass, unsigned int uiVertices)
{
    RecordBytes k;
    k.Header(0x04020200, 1).Str(pcClass);
    k.U16(uiVertices).U8(1);
    for (unsigned int i = 0; i < uiVertices; ++i)
        k.F32(float(i)).F32(float(i % 2)).F32(0);
    k.U8(0);                       // no normals
    k.F32(0).F32(0).F32(0).F32(1); // bound
    k.U8(0);                       // no colours
    k.U16(0);                      // no texture sets
    return k;
}
