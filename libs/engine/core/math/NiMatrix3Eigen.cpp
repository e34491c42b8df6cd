// Eigen-decomposition of a symmetric 3x3 matrix: one Householder step to tridiagonal form,
// then the implicit QL method with shifts, accumulating the rotations into the eigenvectors.
#include "libs/engine/core/math/NiMatrix3.h"

#include <cmath>

namespace
{
// The limit applies to each eigenvalue separately, since iIter restarts at 0 for every i0.
const int kMaxIterations = 32;
}

// Reads just the diagonal and the entries above it, so differing entries below the diagonal have
// no effect. afValues[i] belongs to column i of kVectors, in no sorted order, and both outputs
// stay untouched on failure.
bool NiMatrix3::SymmetricEigen(float afValues[3], NiMatrix3& kVectors) const
{
    float a = m_pEntry[0][0], b = m_pEntry[0][1], c = m_pEntry[0][2];
    float d = m_pEntry[1][1], e = m_pEntry[1][2], f = m_pEntry[2][2];
    float afDiag[3];
    float afSub[3];
    float V[3][3];

    afDiag[0] = a;
    afSub[2] = 0.0f;
    // With c near zero the matrix is already tridiagonal; skipping the reflection also keeps a
    // zero fEll from becoming a divisor.
    if (std::fabs(c) >= 1e-08f)
    {
        // b = 3, c = 4 gives fEll = 5 and the unit pair (0.6, 0.8) that defines the reflection.
        float fEll = std::sqrt(b * b + c * c);
        b /= fEll;
        c /= fEll;
        float q = 2.0f * b * e + c * (f - d);
        afDiag[1] = d + c * q;
        afDiag[2] = f - c * q;
        afSub[0] = fEll;
        afSub[1] = e - b * q;
        V[0][0] = 1.0f, V[0][1] = 0.0f, V[0][2] = 0.0f;
        V[1][0] = 0.0f, V[1][1] = b, V[1][2] = c;
        V[2][0] = 0.0f, V[2][1] = c, V[2][2] = -b;
    }
    else
    {
        afDiag[1] = d;
        afDiag[2] = f;
        afSub[0] = b;
        afSub[1] = e;
        V[0][0] = 1.0f, V[0][1] = 0.0f, V[0][2] = 0.0f;
        V[1][0] = 0.0f, V[1][1] = 1.0f, V[1][2] = 0.0f;
        V[2][0] = 0.0f, V[2][1] = 0.0f, V[2][2] = 1.0f;
    }

    for (int i0 = 0; i0 < 3; ++i0)
    {
        int iIter = 0;
        for (; iIter < kMaxIterations; ++iIter)
        {
            // Finds the first negligible off-diagonal at or after i0; i2 == i0 means afDiag[i0]
            // has converged.
            int i2 = i0;
            for (; i2 <= 1; ++i2)
            {
                float fSum = std::fabs(afDiag[i2]) + std::fabs(afDiag[i2 + 1]);
                // Volatile keeps the sum in float precision, so "unchanged" means what it says.
                volatile float fWith = std::fabs(afSub[i2]) + fSum;
                if (fWith == fSum)
                    break;
            }
            if (i2 == i0)
                break;

            float g = (afDiag[i0 + 1] - afDiag[i0]) / (2.0f * afSub[i0]);
            float r = std::sqrt(g * g + 1.0f);
            // The sign of r follows g so that the two add up instead of cancelling. Diagonal 2, 2
            // with off-diagonal 1 gives g = 0, r = 1, then g = 1, and one sweep yields the
            // eigenvalues 1 and 3.
            if (g < 0.0f)
                g = afDiag[i2] - afDiag[i0] + afSub[i0] / (g - r);
            else
                g = afDiag[i2] - afDiag[i0] + afSub[i0] / (g + r);
            float s = 1.0f, co = 1.0f, p = 0.0f;
            for (int i3 = i2 - 1; i3 >= i0; --i3)
            {
                float ff = s * afSub[i3];
                float bb = co * afSub[i3];
                // Dividing by the larger magnitude keeps the ratio at most 1.
                if (std::fabs(ff) >= std::fabs(g))
                {
                    co = g / ff;
                    r = std::sqrt(co * co + 1.0f);
                    afSub[i3 + 1] = ff * r;
                    s = 1.0f / r;
                    co *= s;
                }
                else
                {
                    s = ff / g;
                    r = std::sqrt(s * s + 1.0f);
                    afSub[i3 + 1] = g * r;
                    co = 1.0f / r;
                    s *= co;
                }
                g = afDiag[i3 + 1] - p;
                r = (afDiag[i3] - g) * s + 2.0f * bb * co;
                p = s * r;
                afDiag[i3 + 1] = g + p;
                g = co * r - bb;
                for (int i4 = 0; i4 < 3; ++i4)
                {
                    ff = V[i4][i3 + 1];
                    V[i4][i3 + 1] = s * V[i4][i3] + co * ff;
                    V[i4][i3] = co * V[i4][i3] - s * ff;
                }
            }
            afDiag[i0] -= p;
            afSub[i0] = g;
            // The sweep's first rotation stored a value in afSub[i2]; clearing it restores the
            // split there.
            afSub[i2] = 0.0f;
        }
        if (iIter == kMaxIterations)
            return false;
    }

    kVectors = NiMatrix3(V[0][0], V[0][1], V[0][2], V[1][0], V[1][1], V[1][2], V[2][0], V[2][1], V[2][2]);
    // The reflection has determinant -1 and the QL rotations keep the sign, so that branch ends
    // left-handed. A negated eigenvector is still an eigenvector.
    if (kVectors.Determinant() < 0.0f)
        kVectors.SetCol(2, -kVectors.GetCol(2));
    afValues[0] = afDiag[0];
    afValues[1] = afDiag[1];
    afValues[2] = afDiag[2];
    return true;
}
