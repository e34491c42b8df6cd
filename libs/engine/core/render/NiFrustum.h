// The camera's view volume and viewport. Frustum left/right and top/bottom are slopes (offsets
// at unit distance along the view direction); near and far are distances. A viewport is a
// rectangle in fractions of the render target, y counting upward (bottom 0, top 1).
#pragma once

struct NiFrustum
{
    float m_fLeft = -0.5f;
    float m_fRight = 0.5f;
    float m_fTop = 0.5f;
    float m_fBottom = -0.5f;
    float m_fNear = 1.0f;
    float m_fFar = 2.0f;

    bool operator==(const NiFrustum& k) const
    {
        return m_fLeft == k.m_fLeft && m_fRight == k.m_fRight && m_fTop == k.m_fTop &&
               m_fBottom == k.m_fBottom && m_fNear == k.m_fNear && m_fFar == k.m_fFar;
    }
};

struct NiFloatRect
{
    float m_fLeft = 0.0f;
    float m_fRight = 1.0f;
    float m_fTop = 1.0f;
    float m_fBottom = 0.0f;

    bool operator==(const NiFloatRect& k) const
    {
        return m_fLeft == k.m_fLeft && m_fRight == k.m_fRight && m_fTop == k.m_fTop &&
               m_fBottom == k.m_fBottom;
    }
};

// A pixel rectangle; right and bottom are inclusive.
struct NiPixelRect
{
    unsigned int m_uiLeft = 0;
    unsigned int m_uiRight = 0;
    unsigned int m_uiTop = 0;
    unsigned int m_uiBottom = 0;
};
