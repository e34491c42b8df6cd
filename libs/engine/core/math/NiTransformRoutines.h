// The two process-wide routines that transform arrays of points and normals to world space,
// chosen once at start-up from the processor type. Both routine pairs compute the same results
// up to rounding.
#pragma once

class NiPoint3;
class NiTransform;

typedef void (*NiTransformVectorsFunction)(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                                           const NiTransform& kTransform);

// Generic routines until SelectTransformRoutines runs.
extern NiTransformVectorsFunction g_pfnTransformPoints;
extern NiTransformVectorsFunction g_pfnTransformNormals;

// Each component: (row j of R . p) x s + t[j].
void TransformPointsGeneric(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                            const NiTransform& kTransform);
// Folds the scale into the matrix once: S = s R, then S p + t.
void TransformPointsPrescaled(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                              const NiTransform& kTransform);
// R n (no scale, translation or renormalisation).
void TransformNormalsGeneric(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                             const NiTransform& kTransform);
// R n written out per component.
void TransformNormalsUnrolled(unsigned short usCount, const NiPoint3* pkSource, NiPoint3* pkDest,
                              const NiTransform& kTransform);

// Runs the detection when it has not run, then points the routines at the generic pair, or
// at the pre-scaled and unrolled pair for processor types 1 to 6. Answers the processor type.
int SelectTransformRoutines();
