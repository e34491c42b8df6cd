// The reference counting of a face that wraps a real object of the same face: counts are the
// real object's, and the wrapper goes when the real one does.
#pragma once

template <class Face>
class PassThroughFace : public Face
{
public:
    explicit PassThroughFace(Face* pkReal)
        : m_pkReal(pkReal)
    {
    }

    unsigned int AddRef() override { return m_pkReal->AddRef(); }
    unsigned int Release() override
    {
        const unsigned int uiLeft = m_pkReal->Release();
        if (uiLeft == 0)
            delete this;
        return uiLeft;
    }

protected:
    Face* const m_pkReal;
};
