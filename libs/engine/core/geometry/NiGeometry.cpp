/*
 * Ties shared model data to a scene-graph leaf: it loads, saves, compares and clones the links to
 * data and skin, and keeps the states and bounds used for drawing. World-space positions and
 * normals are made in two steps. A Create call allocates the array and marks it stale, and an
 * Update call fills it if it is stale. Moving the object, baking a transform or changing the data
 * marks existing arrays stale again. PrepareDisplay hands the stored states to the renderer just
 * before a draw.
 */
#include "libs/engine/core/geometry/NiGeometry.h"

#include "libs/engine/core/math/NiTransformRoutines.h"
#include "libs/engine/core/object/NiTimeController.h"
#include "libs/engine/core/object/NiViewerStrings.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/render/NiRenderer.h"
#include "libs/engine/core/stream/NiStream.h"

NiImplementTypeRecord(NiGeometry, NiAVObject);

NiGeometry::NiGeometry()
    : m_pkWorldVertex(nullptr)
    , m_pkWorldNormal(nullptr)
    , m_bWorldVerticesStale(false)
    , m_bWorldNormalsStale(false)
{
}

NiGeometry::NiGeometry(NiGeometryData* pkData)
    : NiGeometry()
{
    // Assigned directly instead of through SetModelData, as no world arrays exist yet that would
    // need resizing.
    m_spModelData = pkData;
}

NiGeometry::~NiGeometry()
{
    m_spModelData = nullptr;
    DestroyWorldVertices();
    DestroyWorldNormals();
    m_spSkinInstance = nullptr;
    m_spEffectState = nullptr;
    m_spPropertyState = nullptr;
}

void NiGeometry::CopyMembers(NiGeometry* pkCopy)
{
    NiAVObject::CopyMembers(pkCopy);
    // The copy gets the same data object, not a duplicate. The skin is left out here and is linked
    // by RelinkClone.
    pkCopy->SetModelData(m_spModelData);
}

// --- Scene file ---

bool NiGeometry::ReadFromStream(NiStream& kStream)
{
    if (!NiAVObject::ReadFromStream(kStream))
        return false;
    // The ids are read in the order data, skin. ResolveLinks fetches the objects in that order and
    // WriteToStream writes them in it, so all three must change together.
    kStream.ReadLinkId(); // model data
    kStream.ReadLinkId(); // skin instance
    return !kStream.GetInput().Failed();
}

void NiGeometry::ResolveLinks(NiStream& kStream)
{
    NiAVObject::ResolveLinks(kStream);
    m_spModelData =
        static_cast<NiGeometryData*>(kStream.GetNextLinkedObject(&NiGeometryData::ms_kTypeRecord));
    m_spSkinInstance =
        static_cast<NiSkinInstance*>(kStream.GetNextLinkedObject(&NiSkinInstance::ms_kTypeRecord));
    // The skin's weights must name vertices of this geometry's data.
    if (m_spSkinInstance)
        m_spSkinInstance->RequireVertexCount(kStream, m_spModelData ? m_spModelData->GetVertexCount() : 0);
}

bool NiGeometry::RegisterForSave(NiStream& kStream)
{
    if (!NiAVObject::RegisterForSave(kStream))
        return false;
    // Reached only when the base call returned true; otherwise neither the data nor the skin is
    // registered from here.
    if (m_spModelData)
        m_spModelData->RegisterForSave(kStream);
    if (m_spSkinInstance)
        m_spSkinInstance->RegisterForSave(kStream);
    return true;
}

void NiGeometry::WriteToStream(NiStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    kStream.WriteLinkId(m_spModelData);
    kStream.WriteLinkId(m_spSkinInstance);
}

bool NiGeometry::EqualTo(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualTo(pkObject))
        return false;
    const NiGeometry* pkOther = static_cast<const NiGeometry*>(pkObject);
    // The negations turn the pointers into booleans, so this compares presence only: a skinned and
    // an unskinned object differ at once, and the next test can rely on both skins being there.
    if (!m_spSkinInstance != !pkOther->m_spSkinInstance)
        return false;
    if (m_spSkinInstance && !m_spSkinInstance->EqualTo(pkOther->m_spSkinInstance))
        return false;
    // Two objects without data are equal; an object with data never equals one without.
    if (!m_spModelData || !pkOther->m_spModelData)
        return !m_spModelData && !pkOther->m_spModelData;
    return m_spModelData->EqualTo(pkOther->m_spModelData);
}

void NiGeometry::DescribeFields(NiTArray<char*>& kLines) const
{
    NiAVObject::DescribeFields(kLines);
    kLines.Add(DescribeTitle(ms_kTypeRecord.GetName()));
}

void NiGeometry::RelinkClone()
{
    NiAVObject::RelinkClone();
    if (!m_spSkinInstance)
        return;
    NiGeometry* pkCopy = static_cast<NiGeometry*>(NiObject::FindClone(this));
    if (!pkCopy)
        return;
    // A clone of the skin that already exists is reused; one is made here only when none is found.
    NiObject* pkSkinCopy = NiObject::FindClone(m_spSkinInstance);
    pkCopy->m_spSkinInstance =
        static_cast<NiSkinInstance*>(pkSkinCopy ? pkSkinCopy : m_spSkinInstance->CopyForClone());
}

// --- States ---

void NiGeometry::ComputeSelectiveUpdateFlags(bool& bSelectiveUpdate, bool bSelectiveUpdateTransforms,
                                             bool& bRigid)
{
    NiAVObject::ComputeSelectiveUpdateFlags(bSelectiveUpdate, bSelectiveUpdateTransforms, bRigid);
    if (!m_spSkinInstance)
        return;
    // A skin moves with its bones, not with its own transform.
    m_usFlags |= SELECTIVE_XFORMS | SELECTIVE_UPDATE;
    // Set after the base call, so that a skinned object reports these values whatever the base
    // decided.
    bSelectiveUpdate = true;
    bRigid = false;
}

void NiGeometry::UpdatePropertyState(NiPropertyState* pkState)
{
    m_spPropertyState = PushLocalProperties(pkState, true);
}

void NiGeometry::UpdateEffectState(NiDynamicEffectState* pkState)
{
    // No state clears the stored one and leaves the shared state as it is.
    if (!pkState)
    {
        m_spEffectState = nullptr;
        return;
    }
    NiDynamicEffectState* pkShared = NiDynamicEffectState::GetShared();
    // Leaves updated one after another with equal states end up holding one object. Only the
    // latest shared state is compared: for states A, B, then another equal to A, the third is kept
    // as its own object because B is shared by then.
    if (pkShared && pkState->Equal(pkShared))
    {
        m_spEffectState = pkShared;
        return;
    }
    m_spEffectState = pkState;
    NiDynamicEffectState::SetShared(pkState);
}

NiPointer<NiDynamicEffectState> NiGeometry::GetEffectState() const
{
    // An override wins over the state from the last update, which stays stored underneath.
    if (m_spEffectStateOverride)
        return m_spEffectStateOverride;
    return m_spEffectState;
}

// --- World data ---

void NiGeometry::UpdateWorldBound()
{
    // The skin adjusts a copy of the bound, which is then written back to the model data, so other
    // geometries sharing that data see it too. This must come before the world bound is derived
    // from it.
    if (m_spModelData && m_spSkinInstance)
    {
        NiBound kBound = m_spModelData->GetBound();
        m_spSkinInstance->UpdateModelBound(kBound);
        m_spModelData->SetBound(kBound);
    }
    // Without model data the world bound keeps its previous value.
    if (m_spModelData)
        m_kWorldBound.Transform(m_spModelData->GetBound(), m_kWorld);
}

void NiGeometry::UpdateWorldTransform()
{
    NiAVObject::UpdateWorldTransform();
    // Only marks the arrays; the transform itself waits for UpdateWorldVertices and
    // UpdateWorldNormals, which return early when no array exists.
    m_bWorldVerticesStale = true;
    m_bWorldNormalsStale = true;
}

void NiGeometry::BakeTransform(const NiMatrix3& kRotate, const NiPoint3& kTranslate, bool bRelative)
{
    if (!m_spModelData)
        return;
    NiMatrix3 kOwnRotate = kRotate;
    NiPoint3 kOwnTranslate = kTranslate;
    // A relative bake first converts the transform to this object's own space; if that fails,
    // nothing has been changed yet.
    if (bRelative && !BakeTransformToOwnSpace(kRotate, kTranslate, kOwnRotate, kOwnTranslate))
        return;
    // Vertices past the active count are neither moved nor counted in the new bound.
    const unsigned short usActive = m_spModelData->GetActiveVertexCount();
    if (NiPoint3* pkVertex = m_spModelData->GetVertices())
    {
        for (unsigned short i = 0; i < usActive; ++i)
            pkVertex[i] = kOwnRotate * pkVertex[i] + kOwnTranslate;
    }
    // Normals follow the inverse transpose, not renormalised; a singular rotation has none,
    // and the normals then stay as they are.
    NiMatrix3 kInverse;
    NiPoint3* pkNormal = m_spModelData->GetNormals();
    if (pkNormal && kOwnRotate.Inverse(kInverse))
    {
        // Example: a matrix that doubles x turns the normal (1, 1, 0) into (0.5, 1, 0), which
        // stays perpendicular to the stretched surface.
        const NiMatrix3 kNormalRotate = kInverse.Transpose();
        for (unsigned short i = 0; i < usActive; ++i)
            pkNormal[i] = kNormalRotate * pkNormal[i];
        m_spModelData->MarkChanged(NiGeometryData::CHANGED_NORMALS);
    }
    NiBound kBound;
    if (usActive && m_spModelData->GetVertices())
        kBound.ComputeFromPoints(usActive, m_spModelData->GetVertices());
    else
        kBound.SetCenterAndRadius(NiPoint3(0.0f, 0.0f, 0.0f), 0.0f);
    m_spModelData->SetBound(kBound);
    // Stale only makes sense for an array that exists; the next Update call then refills it from
    // the moved positions.
    m_bWorldVerticesStale = m_pkWorldVertex != nullptr;
    m_bWorldNormalsStale = m_pkWorldNormal != nullptr;
}

NiPoint3* NiGeometry::CreateWorldVertices()
{
    // Sized for the full vertex count, not the active one, so a later rise in active vertices
    // still fits. An existing array is returned as it is, and a new one holds no positions until
    // UpdateWorldVertices runs.
    if (!m_pkWorldVertex && m_spModelData && m_spModelData->GetVertexCount())
    {
        m_pkWorldVertex = new NiPoint3[m_spModelData->GetVertexCount()];
        m_bWorldVerticesStale = true;
    }
    return m_pkWorldVertex;
}

void NiGeometry::UpdateWorldVertices()
{
    if (!m_pkWorldVertex || !m_bWorldVerticesStale || !m_spModelData || !m_spModelData->GetVertices())
        return;
    g_pfnTransformPoints(m_spModelData->GetActiveVertexCount(), m_spModelData->GetVertices(), m_pkWorldVertex,
                         m_kWorld);
    // Cleared only after the transform has run, so an early return leaves the array marked for a
    // later call.
    m_bWorldVerticesStale = false;
}

void NiGeometry::DestroyWorldVertices()
{
    delete[] m_pkWorldVertex;
    m_pkWorldVertex = nullptr;
    m_bWorldVerticesStale = false;
}

NiPoint3* NiGeometry::CreateWorldNormals()
{
    if (!m_pkWorldNormal && m_spModelData)
    {
        // Unlike CreateWorldVertices this does not test the vertex count, so data with no vertices
        // gives an empty array rather than a null pointer.
        m_pkWorldNormal = new NiPoint3[m_spModelData->GetVertexCount()];
        m_bWorldNormalsStale = true;
    }
    return m_pkWorldNormal;
}

void NiGeometry::UpdateWorldNormals()
{
    if (!m_pkWorldNormal || !m_bWorldNormalsStale || !m_spModelData || !m_spModelData->GetNormals())
        return;
    // Writes only the active normals; later entries keep what they held.
    g_pfnTransformNormals(m_spModelData->GetActiveVertexCount(), m_spModelData->GetNormals(), m_pkWorldNormal,
                          m_kWorld);
    m_bWorldNormalsStale = false;
}

void NiGeometry::DestroyWorldNormals()
{
    delete[] m_pkWorldNormal;
    m_pkWorldNormal = nullptr;
    m_bWorldNormalsStale = false;
}

void NiGeometry::SetModelData(NiGeometryData* pkData)
{
    if (!pkData)
        return;
    // Must be worked out before m_spModelData is replaced, since it compares the old count with
    // the new.
    const bool bResize = !m_spModelData || m_spModelData->GetVertexCount() != pkData->GetVertexCount();
    m_spModelData = pkData;
    if (bResize)
    {
        if (m_pkWorldVertex)
        {
            // The old array has to go first, because CreateWorldVertices returns an existing array
            // without resizing it.
            DestroyWorldVertices();
            CreateWorldVertices();
        }
        if (m_pkWorldNormal)
        {
            DestroyWorldNormals();
            CreateWorldNormals();
        }
    }
    m_bWorldVerticesStale = m_pkWorldVertex != nullptr;
    m_bWorldNormalsStale = m_pkWorldNormal != nullptr;
    // Refills the arrays at once, so existing world copies match the new data on return.
    UpdateWorldVertices();
    UpdateWorldNormals();
}

void NiGeometry::CalculateNormals()
{
    if (m_spModelData)
        m_spModelData->CalculateNormals();
}

// --- Display ---

NiRenderer* NiGeometry::PrepareDisplay(NiCamera* pkCamera)
{
    NiRenderer* pkRenderer = pkCamera->GetRenderer();
    if (!pkRenderer || !m_spModelData)
        return nullptr;
    // The states are set before the object is offered to the accumulator, and so are also set when
    // it is kept for later.
    pkRenderer->SetCurrentPropertyState(m_spPropertyState);
    NiPointer<NiDynamicEffectState> spEffects = GetEffectState();
    pkRenderer->SetCurrentEffectState(spEffects);
    if (pkRenderer->DeferToAccumulator(this))
        return nullptr;
    // Runs only for an object that is drawn now; one the accumulator kept has already returned.
    for (NiTimeController* pkController = GetFirstController(); pkController;
         pkController = pkController->GetNext())
        pkController->FinishPendingUpdate();
    pkCamera->PassPlaneMask();
    return pkRenderer;
}
