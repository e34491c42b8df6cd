/*
 * Transforms arrays of points and normals through two global function pointers, each with a plain
 * and an expanded implementation. SelectTransformRoutines sets both pointers together from the
 * detected processor type. Callers go through the pointers with the same arguments whichever pair
 * is active. The expanded versions are ordinary C++ that loads the matrix into locals once per
 * call.
 */
#include "libs/engine/core/math/NiTransformRoutines.h"

#include "libs/engine/core/math/NiProcessorDetect.h"
#include "libs/engine/core/math/NiTransform.h"

NiTransformVectorsFunction g_pfnTransformPoints = TransformPointsGeneric;
NiTransformVectorsFunction g_pfnTransformNormals = TransformNormalsGeneric;

void TransformPointsGeneric(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                            const NiTransform& kTransform)
{
    const NiMatrix3& R = kTransform.m_Rotate;
    const NiPoint3& t = kTransform.m_Translate;
    float s = kTransform.m_fScale;
    for (unsigned int i = 0; i < usCount; ++i)
    {
        // Copying the point first lets pkDest be the same array as pkSource.
        NiPoint3 p = pkSource[i];
        pkDest[i] = NiPoint3(R.GetRow(0).Dot(p) * s + t.x, R.GetRow(1).Dot(p) * s + t.y,
                             R.GetRow(2).Dot(p) * s + t.z);
    }
}

// Saves the per-component scaling inside the loop. With s = 2, first row (1, 0, 0), p.x = 3 and
// t.x = 1, m00 is 2 and the result 2 * 3 + 1 = 7, as the generic 3 * 2 + 1 gives.
void TransformPointsPrescaled(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                              const NiTransform& kTransform)
{
    const NiMatrix3& R = kTransform.m_Rotate;
    float s = kTransform.m_fScale;
    const float m00 = R.GetEntry(0, 0) * s, m01 = R.GetEntry(0, 1) * s, m02 = R.GetEntry(0, 2) * s;
    const float m10 = R.GetEntry(1, 0) * s, m11 = R.GetEntry(1, 1) * s, m12 = R.GetEntry(1, 2) * s;
    const float m20 = R.GetEntry(2, 0) * s, m21 = R.GetEntry(2, 1) * s, m22 = R.GetEntry(2, 2) * s;
    const float tx = kTransform.m_Translate.x, ty = kTransform.m_Translate.y, tz = kTransform.m_Translate.z;
    for (unsigned int i = 0; i < usCount; ++i)
    {
        // All three inputs are loaded before any output is stored, so transforming in place works;
        // arrays that overlap at an offset would overwrite points not yet read.
        const float x = pkSource[i].x, y = pkSource[i].y, z = pkSource[i].z;
        pkDest[i].x = m00 * x + m01 * y + m02 * z + tx;
        pkDest[i].y = m10 * x + m11 * y + m12 * z + ty;
        pkDest[i].z = m20 * x + m21 * y + m22 * z + tz;
    }
}

// With an orthonormal rotation unit normals stay unit length, which is why the scale can be left
// out.
void TransformNormalsGeneric(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                             const NiTransform& kTransform)
{
    for (unsigned int i = 0; i < usCount; ++i)
        pkDest[i] = kTransform.m_Rotate * pkSource[i];
}

void TransformNormalsUnrolled(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                              const NiTransform& kTransform)
{
    const NiMatrix3& R = kTransform.m_Rotate;
    const float m00 = R.GetEntry(0, 0), m01 = R.GetEntry(0, 1), m02 = R.GetEntry(0, 2);
    const float m10 = R.GetEntry(1, 0), m11 = R.GetEntry(1, 1), m12 = R.GetEntry(1, 2);
    const float m20 = R.GetEntry(2, 0), m21 = R.GetEntry(2, 1), m22 = R.GetEntry(2, 2);
    for (unsigned int i = 0; i < usCount; ++i)
    {
        // Locals are needed here too: writing pkDest[i].x in place would otherwise change the x
        // used for y and z.
        const float x = pkSource[i].x, y = pkSource[i].y, z = pkSource[i].z;
        pkDest[i].x = m00 * x + m01 * y + m02 * z;
        pkDest[i].y = m10 * x + m11 * y + m12 * z;
        pkDest[i].z = m20 * x + m21 * y + m22 * z;
    }
}

int SelectTransformRoutines()
{
    // Keeps an earlier result, including one obtained through an injected cpuid function.
    if (!IsProcessorDetected())
        DetectProcessor();
    int iType = GetProcessorType();
    // Resetting first means a repeated call falls back to the generic pair if the type is now
    // unsupported.
    g_pfnTransformPoints = TransformPointsGeneric;
    g_pfnTransformNormals = TransformNormalsGeneric;
    // The range covers every enumerator except NI_PROCESSOR_UNSUPPORTED; a new type numbered above
    // 6 would stay generic until this bound changes.
    if (iType >= NI_PROCESSOR_PENTIUM && iType <= NI_PROCESSOR_3DNOW)
    {
        g_pfnTransformPoints = TransformPointsPrescaled;
        g_pfnTransformNormals = TransformNormalsUnrolled;
    }
    return iType;
}
