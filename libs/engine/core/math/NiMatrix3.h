// NiMatrix3: a 3x3 float matrix, row-major. Products act on column vectors (M x v); the
// rotation builders fill the matrix so that the row-vector product v x M turns v by +angle
// about the axis. File form: 36 bytes, the nine entries row by row.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class NiStream;

class NiMatrix3
{
public:
    constexpr NiMatrix3()
        : m_pEntry{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}
    {
    }
    constexpr NiMatrix3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                        float m21, float m22)
        : m_pEntry{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}}
    {
    }

    float GetEntry(int iRow, int iCol) const { return m_pEntry[iRow][iCol]; }
    void SetEntry(int iRow, int iCol, float f) { m_pEntry[iRow][iCol] = f; }
    NiPoint3 GetRow(int iRow) const
    {
        return NiPoint3(m_pEntry[iRow][0], m_pEntry[iRow][1], m_pEntry[iRow][2]);
    }
    NiPoint3 GetCol(int iCol) const
    {
        return NiPoint3(m_pEntry[0][iCol], m_pEntry[1][iCol], m_pEntry[2][iCol]);
    }
    void SetRow(int iRow, const NiPoint3& p);
    void SetCol(int iCol, const NiPoint3& p);
    void SetColumns(const NiPoint3& c0, const NiPoint3& c1, const NiPoint3& c2);

    void MakeZero();
    void MakeIdentity();
    // Rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
    void MakeZRotation(float fAngle);
    // Rotation about the unit axis (x, y, z).
    void MakeRotation(float fAngle, float x, float y, float z);

    bool operator==(const NiMatrix3& m) const;
    bool operator!=(const NiMatrix3& m) const { return !operator==(m); }
    NiMatrix3 operator+(const NiMatrix3& m) const;
    NiMatrix3 operator-(const NiMatrix3& m) const;
    NiMatrix3 operator*(const NiMatrix3& m) const; // this x m
    NiMatrix3 operator*(float f) const;
    NiPoint3 operator*(const NiPoint3& p) const;                      // M x v
    friend NiPoint3 operator*(const NiPoint3& p, const NiMatrix3& m); // v x M

    NiMatrix3 Transpose() const;
    NiMatrix3 TransposeTimes(const NiMatrix3& m) const; // transpose(this) x m
    float Determinant() const;
    // Adjugate over determinant; false (kInverse unspecified) when |determinant| <= 1e-6.
    bool Inverse(NiMatrix3& kInverse) const;
    // Gram-Schmidt on the columns 0, 1, 2; false as soon as a column's length is < 1e-5.
    bool Reorthogonalize();
    // Eigenvalues and eigenvectors (as columns, right-handed) of a symmetric matrix; false when
    // an eigenvalue needs more than 32 iterations.
    bool SymmetricEigen(float afValues[3], NiMatrix3& kVectors) const;

    void ReadFromStream(NiStream& kStream);
    void WriteToStream(NiStream& kStream) const;

private:
    float m_pEntry[3][3];
};

inline constexpr NiMatrix3 kZeroMatrix;
inline constexpr NiMatrix3 kIdentityMatrix(1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
