/*
 * Runs one effect from clock to geometry. An accepted update moves the live particles, returns the
 * dead ones to the pool, lets the spawner add new ones through AddParticle, and copies the result
 * into the geometry before the system hook runs. The live list holds only pointers; the pool owns
 * the records and may serve other systems, so they must be given back.
 */
#include "libs/engine/anim/particles/NiSimpleParticleSystem.h"

#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiTexturingProperty.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"
#include "libs/foundation/platform/NiSystem.h"

namespace
{
const int kMaxVertices = 65535;
}

NiSimpleParticleSystem::NiSimpleParticleSystem(NiSimpleParticlePool* pkPool, int iCapacity)
    : m_spSpawner(new NiSimpleParticleSpawner)
    , m_spParticleUpdater(new NiSimpleParticleGravity)
    , m_spSystemUpdater(new NiSimpleParticleSystemUpdater)
    , m_fLastUpdate(-1.0f)
    , m_fSystemTime(0.0f)
    , m_iCapacity(iCapacity < 0              ? 0
                  : iCapacity > kMaxVertices ? kMaxVertices
                                             : iCapacity)
    , m_spPool(pkPool)
{
    const unsigned short usVertices = static_cast<unsigned short>(m_iCapacity);
    NiPoint3* pkVertices = new NiPoint3[usVertices ? usVertices : 1];
    NiColorA* pkColors = new NiColorA[usVertices ? usVertices : 1];
    for (unsigned int i = 0; i < usVertices; ++i)
        pkColors[i] = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    m_spGeometry = new NiAutoNormalParticles(usVertices, pkVertices, pkColors);

    NiVertexColorProperty* pkVertexColor = new NiVertexColorProperty;
    pkVertexColor->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pkVertexColor->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spGeometry->AddProperty(pkVertexColor);
    // Depth is tested but not written, so solid objects drawn before can hide particles while
    // particles do not hide each other.
    NiZBufferProperty* pkDepth = new NiZBufferProperty;
    pkDepth->SetZBufferTest(true);
    pkDepth->SetZBufferWrite(false);
    pkDepth->SetTestFunction(NiProperty::TEST_LESSEQUAL);
    m_spGeometry->AddProperty(pkDepth);
    NiAlphaProperty* pkAlpha = new NiAlphaProperty;
    // Source alpha and one make the blend additive: a particle at alpha 0 adds nothing, and
    // drawing order does not change the sum.
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(NiAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(NiAlphaProperty::ALPHA_ONE);
    pkAlpha->SetAlphaTesting(false);
    m_spGeometry->AddProperty(pkAlpha);
    m_spGeometry->RefreshPropertyState();
}

NiSimpleParticleSystem::~NiSimpleParticleSystem()
{
    // The pool can outlive this system, so live records go back before the pointer to it is
    // dropped.
    if (m_spPool)
        for (NiSimpleParticle* pkParticle : m_kLive)
            m_spPool->Return(pkParticle);
    m_kLive.clear();
    m_spGeometry = nullptr;
    m_spPool = nullptr;
    m_spSystemUpdater = nullptr;
    m_spParticleUpdater = nullptr;
    m_spSpawner = nullptr;
}

NiSimpleParticle* NiSimpleParticleSystem::AddParticle()
{
    if (!m_spPool || static_cast<int>(m_kLive.size()) >= m_iCapacity)
        return nullptr;
    NiSimpleParticle* pkParticle = m_spPool->Take();
    if (pkParticle)
        m_kLive.push_back(pkParticle);
    return pkParticle;
}

void NiSimpleParticleSystem::SetTexture(NiTexture* pkTexture)
{
    m_spGeometry->RemovePropertyByType(NiProperty::TEXTURING);
    NiTexturingProperty* pkTexturing = new NiTexturingProperty;
    NiTexturingProperty::Map* pkBase = new NiTexturingProperty::Map;
    pkBase->m_spTexture = pkTexture;
    pkTexturing->SetMap(NiTexturingProperty::BASE_INDEX, pkBase);
    m_spGeometry->AddProperty(pkTexturing);
    m_spGeometry->RefreshPropertyState();
}

void NiSimpleParticleSystem::Update()
{
    UpdateAt(ClockSeconds());
}

void NiSimpleParticleSystem::UpdateAt(float fNow)
{
    float fStep = 0.0f;
    if (m_fLastUpdate < 0.0f)
    {
        m_fLastUpdate = fNow;
        m_fSystemTime = 0.0f;
    }
    else
    {
        fStep = fNow - m_fLastUpdate;
        // The last update time is left alone here, so short gaps add up: with calls 10 ms apart,
        // every second one runs, with a step of 20 ms.
        if (fStep < kMinStep)
            return;
        if (fStep > kMaxStep)
            fStep = kMaxStep;
        // The full clock time is taken over even when the step was cut. A gap of 0.5 s moves the
        // effect by 0.1 s, and the other 0.4 s are dropped, not caught up later.
        m_fLastUpdate = fNow;
        m_fSystemTime += fStep;
    }

    // Dead particles go back to the pool; the last live one takes the place and is handled next.
    for (unsigned int i = 0; i < m_kLive.size();)
    {
        NiSimpleParticle* pkParticle = m_kLive[i];
        if (m_spParticleUpdater)
            m_spParticleUpdater->Update(*pkParticle, m_fSystemTime, fStep);
        // Death is tested here and not through Advance, so particles also end when no updater is
        // set. The pool needs no null test because AddParticle fills the list only from a pool.
        if (pkParticle->m_fDeathTime - m_fSystemTime <= 0.0f)
        {
            m_spPool->Return(pkParticle);
            m_kLive[i] = m_kLive.back();
            m_kLive.pop_back();
        }
        else
        {
            ++i;
        }
    }

    // Spawning after the removal lets records just freed be used again in the same update.
    if (m_spSpawner)
        m_spSpawner->Spawn(*this, m_fSystemTime, fStep);

    NiParticlesData* pkData = m_spGeometry->GetParticleData();
    NiPoint3* pkVertices = pkData->GetVertices();
    NiColorA* pkColors = pkData->GetColors();
    float* pfSizes = pkData->GetSizes();
    const unsigned int uiLive = static_cast<unsigned int>(m_kLive.size());
    for (unsigned int i = 0; i < uiLive; ++i)
    {
        // AddParticle keeps the list within m_iCapacity, which is also the length given to the
        // vertex and colour arrays.
        pkVertices[i] = m_kLive[i]->m_kPosition;
        pkColors[i] = m_kLive[i]->m_kColor;
        pfSizes[i] = m_kLive[i]->m_fSize;
    }
    pkData->SetActiveVertexCount(static_cast<unsigned short>(uiLive));
    NiBound kBound;
    // Only the live vertices count for the bound; those past uiLive may be left over from earlier
    // updates.
    kBound.ComputeFromPoints(static_cast<int>(uiLive), pkVertices);
    pkData->SetBound(kBound);
    m_spGeometry->UpdateDownward(0.0f, false);

    if (m_spSystemUpdater)
        m_spSystemUpdater->Update(*this, m_fSystemTime, fStep);
}
