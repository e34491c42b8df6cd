/*
 * Implements 3x3 matrix arithmetic, rotation building, inversion and the repair of drifted
 * rotations. Entries are indexed row first; a matrix times a point treats the point as a column, a
 * point times a matrix treats it as a row. Operators build their result in a separate object, so
 * an operand may also be the target of the assignment. Inversion and repair can fail, and they
 * write their result only at the end, so a false return leaves the destination as it was.
 */
#include "libs/engine/core/math/NiMatrix3.h"

#include "libs/engine/core/math/NiMath.h"

#include <cmath>

// The index must be 0 to 2; it is not checked, here or in SetCol.
void NiMatrix3::SetRow(int iRow, const NiPoint3& p)
{
    m_pEntry[iRow][0] = p.x;
    m_pEntry[iRow][1] = p.y;
    m_pEntry[iRow][2] = p.z;
}

void NiMatrix3::SetCol(int iCol, const NiPoint3& p)
{
    m_pEntry[0][iCol] = p.x;
    m_pEntry[1][iCol] = p.y;
    m_pEntry[2][iCol] = p.z;
}

void NiMatrix3::SetColumns(const NiPoint3& c0, const NiPoint3& c1, const NiPoint3& c2)
{
    SetCol(0, c0);
    SetCol(1, c1);
    SetCol(2, c2);
}

void NiMatrix3::MakeZero()
{
    *this = kZeroMatrix;
}

void NiMatrix3::MakeIdentity()
{
    *this = kIdentityMatrix;
}

// Matrix times point turns (1, 0, 0) into (cos, -sin, 0), while point times matrix gives (cos,
// sin, 0), so the sense of rotation depends on the side the point stands on. NiSin and NiCos keep
// the result the same on every processor.
void NiMatrix3::MakeZRotation(float fAngle)
{
    float fSin = NiSin(fAngle);
    float fCos = NiCos(fAngle);
    *this = NiMatrix3(fCos, fSin, 0.0f, -fSin, fCos, 0.0f, 0.0f, 0.0f, 1.0f);
}

// Rotation about the axis (x, y, z), which must have unit length, as it is not normalized here;
// another length adds scale and skew. For the axis (0, 0, 1) the entries reduce to those of
// MakeZRotation.
void NiMatrix3::MakeRotation(float fAngle, float x, float y, float z)
{
    float co = NiCos(fAngle);
    float si = NiSin(fAngle);
    float t = 1.0f - co;
    m_pEntry[0][0] = co + t * x * x;
    m_pEntry[0][1] = si * z + t * x * y;
    m_pEntry[0][2] = t * x * z - si * y;
    m_pEntry[1][0] = t * x * y - si * z;
    m_pEntry[1][1] = co + t * y * y;
    m_pEntry[1][2] = si * x + t * y * z;
    m_pEntry[2][0] = t * x * z + si * y;
    m_pEntry[2][1] = t * y * z - si * x;
    m_pEntry[2][2] = co + t * z * z;
}

// Exact comparison without tolerance; a NaN entry makes the matrices unequal.
bool NiMatrix3::operator==(const NiMatrix3& m) const
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m_pEntry[r][c] != m.m_pEntry[r][c])
                return false;
    return true;
}

NiMatrix3 NiMatrix3::operator+(const NiMatrix3& m) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            kResult.m_pEntry[r][c] = m_pEntry[r][c] + m.m_pEntry[r][c];
    return kResult;
}

NiMatrix3 NiMatrix3::operator-(const NiMatrix3& m) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            kResult.m_pEntry[r][c] = m_pEntry[r][c] - m.m_pEntry[r][c];
    return kResult;
}

// In a product applied to a column point the right factor acts first: (A * B) * p equals A * (B *
// p), up to rounding.
NiMatrix3 NiMatrix3::operator*(const NiMatrix3& m) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            kResult.m_pEntry[r][c] = m_pEntry[r][0] * m.m_pEntry[0][c] + m_pEntry[r][1] * m.m_pEntry[1][c] +
                                     m_pEntry[r][2] * m.m_pEntry[2][c];
    return kResult;
}

NiMatrix3 NiMatrix3::operator*(float f) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            kResult.m_pEntry[r][c] = m_pEntry[r][c] * f;
    return kResult;
}

NiPoint3 NiMatrix3::operator*(const NiPoint3& p) const
{
    return NiPoint3(m_pEntry[0][0] * p.x + m_pEntry[0][1] * p.y + m_pEntry[0][2] * p.z,
                    m_pEntry[1][0] * p.x + m_pEntry[1][1] * p.y + m_pEntry[1][2] * p.z,
                    m_pEntry[2][0] * p.x + m_pEntry[2][1] * p.y + m_pEntry[2][2] * p.z);
}

// Gives the same as m.Transpose() * p, so for a pure rotation it undoes m * p.
NiPoint3 operator*(const NiPoint3& p, const NiMatrix3& m)
{
    return NiPoint3(p.x * m.m_pEntry[0][0] + p.y * m.m_pEntry[1][0] + p.z * m.m_pEntry[2][0],
                    p.x * m.m_pEntry[0][1] + p.y * m.m_pEntry[1][1] + p.z * m.m_pEntry[2][1],
                    p.x * m.m_pEntry[0][2] + p.y * m.m_pEntry[1][2] + p.z * m.m_pEntry[2][2]);
}

NiMatrix3 NiMatrix3::Transpose() const
{
    return NiMatrix3(m_pEntry[0][0], m_pEntry[1][0], m_pEntry[2][0], m_pEntry[0][1], m_pEntry[1][1],
                     m_pEntry[2][1], m_pEntry[0][2], m_pEntry[1][2], m_pEntry[2][2]);
}

// Equals Transpose() * m without building the transpose. For a pure rotation the transpose is the
// inverse, so this expresses m relative to this matrix.
NiMatrix3 NiMatrix3::TransposeTimes(const NiMatrix3& m) const
{
    NiMatrix3 kResult;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            kResult.m_pEntry[r][c] = m_pEntry[0][r] * m.m_pEntry[0][c] + m_pEntry[1][r] * m.m_pEntry[1][c] +
                                     m_pEntry[2][r] * m.m_pEntry[2][c];
    return kResult;
}

// Expands along the first row; the middle minor has its terms swapped, so it is added instead of
// subtracted. A mirroring matrix gives a negative value.
float NiMatrix3::Determinant() const
{
    return m_pEntry[0][0] * (m_pEntry[1][1] * m_pEntry[2][2] - m_pEntry[1][2] * m_pEntry[2][1]) +
           m_pEntry[0][1] * (m_pEntry[1][2] * m_pEntry[2][0] - m_pEntry[1][0] * m_pEntry[2][2]) +
           m_pEntry[0][2] * (m_pEntry[1][0] * m_pEntry[2][1] - m_pEntry[1][1] * m_pEntry[2][0]);
}

bool NiMatrix3::Inverse(NiMatrix3& kInverse) const
{
    const float(*e)[3] = m_pEntry;
    // This is the transposed cofactor matrix, which divided by the determinant is the inverse. It
    // is complete before kInverse is written, so kInverse may be this matrix.
    NiMatrix3 kAdj(e[1][1] * e[2][2] - e[1][2] * e[2][1], e[0][2] * e[2][1] - e[0][1] * e[2][2],
                   e[0][1] * e[1][2] - e[0][2] * e[1][1], e[1][2] * e[2][0] - e[1][0] * e[2][2],
                   e[0][0] * e[2][2] - e[0][2] * e[2][0], e[0][2] * e[1][0] - e[0][0] * e[1][2],
                   e[1][0] * e[2][1] - e[1][1] * e[2][0], e[0][1] * e[2][0] - e[0][0] * e[2][1],
                   e[0][0] * e[1][1] - e[0][1] * e[1][0]);
    float fDet =
        e[0][0] * kAdj.m_pEntry[0][0] + e[0][1] * kAdj.m_pEntry[1][0] + e[0][2] * kAdj.m_pEntry[2][0];
    // The limit is absolute, so small scales count as singular: a uniform scale of 0.005 has
    // determinant 0.000000125 and is refused.
    if (std::fabs(fDet) <= 1e-06f)
        return false;
    kInverse = kAdj * (1.0f / fDet);
    return true;
}

// Makes the columns unit length and perpendicular in turn. Column 0 keeps its direction and the
// later ones give way, so the order decides which axis is preserved.
bool NiMatrix3::Reorthogonalize()
{
    NiPoint3 c0 = GetCol(0);
    float fLength = c0.Length();
    if (fLength < 1e-05f)
        return false;
    c0 = c0 * (1.0f / fLength);

    NiPoint3 c1 = GetCol(1);
    // Removes the part of column 1 along column 0: with c0 = (1, 0, 0), (1, 3, 0) becomes (0, 3,
    // 0) and then (0, 1, 0). Too little left means the columns were nearly parallel.
    c1 -= c0 * c0.Dot(c1);
    fLength = c1.Length();
    if (fLength < 1e-05f)
        return false;
    c1 = c1 * (1.0f / fLength);

    NiPoint3 c2 = GetCol(2);
    // Column 2 is corrected instead of rebuilt from a cross product, so a mirrored matrix stays
    // mirrored.
    c2 -= c0 * c0.Dot(c2) + c1 * c1.Dot(c2);
    fLength = c2.Length();
    if (fLength < 1e-05f)
        return false;
    c2 = c2 * (1.0f / fLength);

    SetColumns(c0, c1, c2);
    return true;
}
