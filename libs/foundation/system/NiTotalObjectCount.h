// The number of engine objects alive at this moment. The engine's object class raises it in
// every construction and lowers it in every destruction; the logging layer prints it at the
// start of every object debug line.
#pragma once

extern int g_iNiTotalObjectCount;

inline int NiGetTotalObjectCount()
{
    return g_iNiTotalObjectCount;
}
inline void NiIncrementTotalObjectCount()
{
    ++g_iNiTotalObjectCount;
}
inline void NiDecrementTotalObjectCount()
{
    --g_iNiTotalObjectCount;
}
