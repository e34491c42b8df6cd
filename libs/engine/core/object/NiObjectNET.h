// NiObjectNET: an engine object with a name, a chain of extra data and a chain of animation
// controllers. Its scene-file record is the name, then the link ids of the first extra data
// and of the first controller.
#pragma once

#include "libs/engine/core/object/NiObject.h"

class NiExtraData;
class NiTimeController;

class NiObjectNET : public NiObject
{
    NiDeclareTypeRecord

        public : NiObjectNET();
    ~NiObjectNET() override;

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;

    const char* GetName() const { return m_pName; }
    // Copies the text; none clears the name.
    void SetName(const char* pcName);

    NiExtraData* GetExtraData() const;
    // Makes pkExtra the first extra data (the chain after it is pkExtra's own).
    void SetExtraData(NiExtraData* pkExtra);

    NiTimeController* GetFirstController() const;
    // Puts the controller at the front of the chain.
    void PushController(NiTimeController* pkController);
    // Takes the controller out of the chain; nothing when it is not in it.
    void RemoveController(NiTimeController* pkController);

    // Name mode of copies: 0 no name, 1 the same name, 2 the name followed by "$".
    static int GetCloneNameMode();
    static void SetCloneNameMode(int iMode);

protected:
    // Copies the name (by the clone name mode), the extra data and the controllers into a copy.
    void CopyMembers(NiObjectNET* pkCopy);

    char* m_pName;
    NiPointer<NiExtraData> m_spExtraData;
    NiPointer<NiTimeController> m_spControllers;
};
