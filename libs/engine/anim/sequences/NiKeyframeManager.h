// NiKeyframeManager: the controller on a figure's root that owns the figure's sequences by
// name, starts and stops them, and drives the started ones each update: a sequence started for
// a later time first cross-fades the figure from its current pose into its own first pose.
#pragma once

#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/core/containers/NiTStringMap.h"
#include "libs/engine/core/object/NiTimeController.h"

#include <vector>

class NiAVObject;

class NiKeyframeManager : public NiTimeController
{
    NiDeclareTypeRecord

        public :
        // With a target the manager goes to the front of the target's controller chain.
        explicit NiKeyframeManager(NiAVObject* pkTarget = nullptr);
    ~NiKeyframeManager() override;
    static NiObject* CreateObject();

    bool LoadSequence(const char* pcFileName, const char* pcSequenceName, unsigned int uiFileIndex,
                      bool bBind);
    bool AddSequence(NiSequence* pkSequence, bool bBind);
    void RemoveAllSequences();
    bool ActivateSequence(const char* pcName, const char* pcTextKey, float fTime);
    bool DeactivateSequence(const char* pcName);
    NiSequence* GetSequence(const char* pcName) const;
    unsigned int GetSequenceCount() const { return m_kSequences.GetCount(); }
    bool GetRootMotion() const { return m_bRootMotion; }
    void SetRootMotion(bool bOn) { m_bRootMotion = bOn; }

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void RelinkClone() override;
    void AfterLoad() override;
    // The manager cannot be stopped.
    void Activate(float) override {}
    void Deactivate() override {}
    void AnimateTarget(float fTime) override;
    bool ChangesTransform() const override { return true; }
    bool IsTargetTypeValid() const override;

    // A file name an external entry may name: relative, inside the game's folders.
    static bool IsAcceptableSequenceFile(const char* pcFileName);

private:
    // Binds every sequence of the map to the target.
    void BindAll();
    std::vector<NiSequence*> SequencesInMapOrder() const;

    // An embedded entry of an older file, held between reading and linking.
    struct HeldEntry
    {
        char* m_pcName = nullptr;
        unsigned int m_uiRefIndex = 0;
        std::vector<char*> m_kObjectNames;
    };
    void FreeHeldEntries();

    NiTStringMap<NiPointer<NiSequence>> m_kSequences;
    bool m_bRootMotion;
    unsigned int m_uiEmbeddedLinks;
    std::vector<HeldEntry> m_kHeld;
};
