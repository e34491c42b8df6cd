// NiBoneLODController: levels of detail for a skinned figure. Per level it knows the bones that
// must be updated at that level and every finer one, and the skinned shapes shown at that level
// with the skin instance each uses there. The level stored in the file is applied once the
// figure is loaded or cloned; updating the scene does nothing.
#pragma once

#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/object/NiTimeController.h"

#include <vector>

class NiAVObject;
class NiGeometry;

class NiBoneLODController : public NiTimeController
{
    NiDeclareTypeRecord

        public : struct SkinRecord
    {
        NiGeometry* m_pkShape;
        NiSkinInstancePtr m_spSkinInstance;
    };
    typedef std::vector<NiAVObject*> BoneSet;
    typedef std::vector<SkinRecord> SkinSet;

    NiBoneLODController();
    ~NiBoneLODController() override;
    static NiObject* CreateObject();

    // Applies level iLOD (-1: none): bones of group iLOD and later get the selective-update bit,
    // earlier groups lose it; the shapes of skin group iLOD are shown with their skin instances
    // and every other managed shape is hidden. A level already in force or out of range, or a
    // controller without levels, changes nothing.
    void SetLOD(int iLOD);
    int GetLOD() const { return m_iLOD; }
    unsigned int GetNumLODs() const { return m_uiNumLODs; }
    void SetNumLODs(unsigned int uiNumLODs) { m_uiNumLODs = uiNumLODs; }
    // The level applied after loading or cloning, without applying it now.
    void SetStoredLOD(int iLOD) { m_iLOD = iLOD; }

    // Building: the bone groups and skin groups are indexed by level; the shape list holds
    // every shape the controller shows or hides. None of the objects are owned.
    void AddBone(unsigned int uiLevel, NiAVObject* pkBone);
    void AddSkinRecord(unsigned int uiLevel, NiGeometry* pkShape, NiSkinInstance* pkSkinInstance);
    void AddShape(NiGeometry* pkShape);
    unsigned int GetBoneGroupCount() const { return m_kBoneGroups.GetSize(); }
    const BoneSet* GetBoneGroup(unsigned int uiLevel) const { return m_kBoneGroups.GetAt(uiLevel); }
    unsigned int GetSkinGroupCount() const { return m_kSkinGroups.GetSize(); }
    const SkinSet* GetSkinGroup(unsigned int uiLevel) const { return m_kSkinGroups.GetAt(uiLevel); }
    const std::vector<NiGeometry*>& GetShapes() const { return m_kShapes; }

    // Frees every group and skin record and empties the shape list.
    void ReleaseLODData();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    // Its bones and shapes belong to the scene below its target.
    void GetUnheldLinks(std::vector<const NiObject*>& kLinks) const override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    void RelinkClone() override;
    void AfterLoad() override;
    void AnimateTarget(float) override {}
    bool IsTargetTypeValid() const override;

private:
    BoneSet* BoneGroupAt(unsigned int uiLevel);
    SkinSet* SkinGroupAt(unsigned int uiLevel);
    void ApplyStoredLOD();

    int m_iLOD;
    unsigned int m_uiNumLODs;
    NiTArray<BoneSet*> m_kBoneGroups;
    NiTArray<SkinSet*> m_kSkinGroups;
    std::vector<NiGeometry*> m_kShapes;
};
