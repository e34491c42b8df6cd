// NiSequence: one named animation of an articulated figure: for each animated object its name
// and a key-frame controller, optional text keys, and (once a key-frame manager adopts it) the
// state of its playback: start, cross-fade from the figure's pose, and driving its controllers.
#pragma once

#include "libs/engine/anim/controllers/NiKeyframeController.h"
#include "libs/engine/anim/sequences/NiTextKeyExtraData.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiObject.h"

#include <vector>

class NiAVObject;
class NiKeyframeManager;
class NiStream;

class NiSequence : public NiObject
{
    NiDeclareTypeRecord

        public : enum State {
            INACTIVE = 0,
            BLEND_SOURCE = 4, // the temporary pose source of a cross-fade
            STARTED = 5
        };

    explicit NiSequence(const char* pcName = nullptr, unsigned int uiInitialSize = 12,
                        unsigned int uiGrowBy = 12);
    ~NiSequence() override;
    static NiObject* CreateObject();

    const char* GetName() const { return m_pcName; }
    void SetName(const char* pcName);
    const char* GetFileName() const { return m_pcFileName; }
    void SetFileName(const char* pcFileName);
    unsigned int GetFileIndex() const { return m_uiFileIndex; }
    void SetFileIndex(unsigned int uiIndex) { m_uiFileIndex = uiIndex; }

    // Appends a copy of the name with the controller; answers the index.
    unsigned int AddObject(const char* pcName, NiKeyframeController* pkController);
    unsigned int GetNumNames() const { return static_cast<unsigned int>(m_kNames.size()); }
    const char* GetNameAt(unsigned int i) const { return i < m_kNames.size() ? m_kNames[i] : nullptr; }
    unsigned int GetNumControllers() const { return static_cast<unsigned int>(m_kControllers.size()); }
    NiKeyframeController* GetControllerAt(unsigned int i) const
    {
        return i < m_kControllers.size() ? static_cast<NiKeyframeController*>(m_kControllers[i]) : nullptr;
    }
    NiAVObject* GetBoundObjectAt(unsigned int i) const
    {
        return i < m_kObjects.size() ? m_kObjects[i] : nullptr;
    }
    NiTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(NiTextKeyExtraData* pkKeys) { m_spTextKeys = pkKeys; }
    unsigned int GetReferenceIndex() const { return m_uiRefIndex; }
    void SetReferenceIndex(unsigned int uiIndex) { m_uiRefIndex = uiIndex; }

    NiKeyframeManager* GetManager() const { return m_pkManager; }
    State GetState() const { return m_eState; }
    float GetActivationTime() const { return m_fActivationTime; }
    NiSequence* GetPartner() const { return m_spPartner; }

    // Reads the file with a fresh stream and takes the sequence at the top-level index (files
    // of the older form through their stream helper); a new name replaces the stored one.
    static NiPointer<NiSequence> LoadFromFile(const char* pcFileName, unsigned int uiIndex,
                                              const char* pcNewName);
    // The same on a stream that has already loaded a file.
    static NiPointer<NiSequence> FromLoadedStream(const NiStream& kStream, unsigned int uiIndex,
                                                  const char* pcNewName);
    static NiPointer<NiSequence> ConvertStreamHelper(const NiStream& kStream, unsigned int uiIndex,
                                                     const char* pcNewName);

    // Pre-order search of the scene graph binding the names in order; true once every name
    // (from uiNext on) is bound.
    bool BindToObjects(NiAVObject* pkObject, unsigned int& uiNext);

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;

private:
    friend class NiKeyframeManager;

    struct Pose
    {
        NiAVObject* m_pkTarget;
        NiMatrix3 m_kRotate;
        NiPoint3 m_kTranslate;
        float m_fScale;
    };

    // Playback steps, run by the manager.
    void Prepare(int iPriority);
    void AttachControllers(int iPriority);
    void Start(const char* pcTextKey, float fTime);
    void UpdateTransition(float fTime);
    void DriveAll(float fTime);
    void DriveController(float fTime, unsigned int i);
    void CapturePose();
    void CapturePoseAt(float fTime);
    void BlendPoses(float fWeight);
    bool Deactivate();
    void FreeNames();

    char* m_pcName;
    char* m_pcFileName;
    unsigned int m_uiFileIndex;
    std::vector<char*> m_kNames;
    std::vector<NiPointer<NiKeyframeController>> m_kControllers;
    std::vector<NiAVObject*> m_kObjects;
    std::vector<Pose> m_kPoses;
    NiPointer<NiTextKeyExtraData> m_spTextKeys;
    unsigned int m_uiRefIndex;
    NiKeyframeManager* m_pkManager;
    State m_eState;
    float m_fActivationTime;
    // Held, not borrowed: the blend source leaves the manager's map when the next start makes
    // its own, while this sequence may still be cross-fading from it.
    NiPointer<NiSequence> m_spPartner;
    float m_fTimeOffset;
    bool m_bStartPending;
    unsigned int m_uiPendingLinks;
};
