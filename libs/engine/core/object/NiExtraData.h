// NiExtraData: a small object hung on a named object in a singly linked chain; the base class
// carries raw bytes. Its scene-file record: the next link id, the byte count and, for objects of
// exactly this class, the bytes.
#pragma once

#include "libs/engine/core/object/NiObject.h"

class NiExtraData : public NiObject
{
    NiDeclareTypeRecord

        public : NiExtraData();
    ~NiExtraData() override;

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    NiExtraData* GetNext() const { return m_spNext; }
    void SetNext(NiExtraData* pkNext) { m_spNext = pkNext; }

    unsigned int GetSize() const { return m_uiSize; }
    const unsigned char* GetData() const { return m_pucData; }
    // Copies uiSize bytes (none frees them).
    void SetData(unsigned int uiSize, const unsigned char* pucData);

protected:
    void CopyMembers(NiExtraData* pkCopy);

    unsigned int m_uiSize;
    unsigned char* m_pucData;
    NiPointer<NiExtraData> m_spNext;
};
