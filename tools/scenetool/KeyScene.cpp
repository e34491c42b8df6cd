/*
 * Makes a set of animation data objects with small fixed key lists and appends them to the
 * caller's list. FloatKeys and PosKeys create an array of the asked key type, fill times, values
 * and the type's extra fields, then have the derived values computed. BuildKeyScene hands each
 * array to one data object with its count and type, which must match how the array was made. Some
 * objects are added without keys, so the empty case is present as well.
 */
#include "tools/scenetool/KeyScene.h"

#include "libs/engine/anim/data/NiColorData.h"
#include "libs/engine/anim/data/NiFloatData.h"
#include "libs/engine/anim/data/NiMorphData.h"
#include "libs/engine/anim/data/NiPosData.h"
#include "libs/engine/anim/data/NiUVData.h"
#include "libs/engine/anim/data/NiVisData.h"
#include "libs/engine/anim/keys/NiColorKey.h"
#include "libs/engine/anim/keys/NiFloatKey.h"
#include "libs/engine/anim/keys/NiPosKey.h"

namespace
{

// The creation function is looked up by content and type, so the array has elements of the
// matching key class, not of the base class.
NiAnimationKey* Create(NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType,
                       unsigned int uiCount)
{
    return NiAnimationKey::GetCreate(eContent, eType)(uiCount);
}

// Must run after all keys are filled in, because derived values are computed from the keys' times
// and values. A key type with no such function is left as it is.
void FillDerived(NiAnimationKey::KeyContent eContent, NiAnimationKey::KeyType eType, NiAnimationKey* pkKeys,
                 unsigned int uiCount)
{
    NiAnimationKey::FillDerivedFunction pfnFill = NiAnimationKey::GetFillDerived(eContent, eType);
    if (pfnFill)
        pfnFill(pkKeys, uiCount);
}

// Four float keys of the type over 0..1.5 s, a ball's bounce height.
NiAnimationKey* FloatKeys(NiAnimationKey::KeyType eType, float fScale)
{
    const float afTimes[] = {0.0f, 0.5f, 1.0f, 1.5f};
    const float afValues[] = {0.0f, 2.5f, 0.25f, 1.0f};
    NiAnimationKey* pkKeys = Create(NiAnimationKey::FLOATKEY, eType, 4);
    for (unsigned int i = 0; i < 4; ++i)
    {
        // GetKeyAt is used instead of indexing a NiFloatKey pointer: tangent and TCB keys have
        // extra fields, so their elements are larger and plain indexing would land inside a
        // neighbouring key.
        NiFloatKey* pkKey = static_cast<NiFloatKey*>(pkKeys->GetKeyAt(i));
        pkKey->m_fTime = afTimes[i];
        // Only the value is scaled, not the tangents below. A scale of -0.25 gives 0, -0.625,
        // -0.0625 and -0.25.
        pkKey->m_fValue = afValues[i] * fScale;
        // The casts are valid only because the array was created with this same type; linear keys
        // have none of these fields.
        if (eType == NiAnimationKey::KEY_TANGENT)
        {
            static_cast<NiTangentFloatKey*>(pkKey)->m_fInTan = 0.5f * static_cast<float>(i);
            static_cast<NiTangentFloatKey*>(pkKey)->m_fOutTan = -0.25f * static_cast<float>(i);
        }
        else if (eType == NiAnimationKey::KEY_TCB)
        {
            static_cast<NiTCBFloatKey*>(pkKey)->m_fTension = 0.25f;
            // Alternates between 0 for even keys and -0.5 for odd ones, so neighbouring keys
            // differ.
            static_cast<NiTCBFloatKey*>(pkKey)->m_fContinuity = -0.5f * static_cast<float>(i % 2);
            static_cast<NiTCBFloatKey*>(pkKey)->m_fBias = 0.125f;
        }
    }
    FillDerived(NiAnimationKey::FLOATKEY, eType, pkKeys, 4);
    return pkKeys;
}

// Three point keys of the type: a run across the pitch.
NiAnimationKey* PosKeys(NiAnimationKey::KeyType eType)
{
    const NiPoint3 akPoints[] = {NiPoint3(-10.0f, 0.0f, 0.0f), NiPoint3(0.0f, 4.0f, 0.5f),
                                 NiPoint3(12.0f, 1.0f, 0.0f)};
    NiAnimationKey* pkKeys = Create(NiAnimationKey::POSKEY, eType, 3);
    for (unsigned int i = 0; i < 3; ++i)
    {
        NiPosKey* pkKey = static_cast<NiPosKey*>(pkKeys->GetKeyAt(i));
        // The keys fall at 0, 0.75 and 1.5 s, the same span as the float keys.
        pkKey->m_fTime = static_cast<float>(i) * 0.75f;
        pkKey->m_Pos = akPoints[i];
        if (eType == NiAnimationKey::KEY_TANGENT)
        {
            static_cast<NiTangentPosKey*>(pkKey)->m_InTan = NiPoint3(8.0f, 1.0f, 0.0f);
            static_cast<NiTangentPosKey*>(pkKey)->m_OutTan = NiPoint3(9.0f, -1.0f, 0.25f);
        }
        else if (eType == NiAnimationKey::KEY_TCB)
        {
            static_cast<NiTCBPosKey*>(pkKey)->m_fTension = 0.5f;
            static_cast<NiTCBPosKey*>(pkKey)->m_fContinuity = 0.25f;
            static_cast<NiTCBPosKey*>(pkKey)->m_fBias = -0.5f;
        }
    }
    FillDerived(NiAnimationKey::POSKEY, eType, pkKeys, 3);
    return pkKeys;
}

} // namespace

void BuildKeyScene(std::vector<NiPointer<NiObject>>& kObjects)
{
    const NiAnimationKey::KeyType aeTypes[] = {NiAnimationKey::KEY_LINEAR, NiAnimationKey::KEY_TANGENT,
                                               NiAnimationKey::KEY_TCB};
    for (NiAnimationKey::KeyType eType : aeTypes)
    {
        NiFloatData* pkFloat = new NiFloatData;
        // Every call makes a fresh array, so no two data objects share keys. The counts 4 and 3
        // repeat the sizes fixed inside FloatKeys and PosKeys and must change with them.
        pkFloat->ReplaceKeys(FloatKeys(eType, 1.0f), 4, eType);
        kObjects.push_back(pkFloat);
        NiPosData* pkPos = new NiPosData;
        pkPos->ReplaceKeys(PosKeys(eType), 3, eType);
        kObjects.push_back(pkPos);
    }
    kObjects.push_back(new NiFloatData); // no keys
    kObjects.push_back(new NiPosData);

    NiColorData* pkColor = new NiColorData;
    NiColorKey* pkColorKeys =
        static_cast<NiColorKey*>(Create(NiAnimationKey::COLORKEY, NiAnimationKey::KEY_LINEAR, 2));
    // Linear keys are plain NiColorKey elements, so direct indexing is right here, unlike with the
    // tangent and TCB keys above.
    pkColorKeys[0] = NiColorKey(0.0f, NiColorA(1.0f, 0.9f, 0.6f, 1.0f));
    pkColorKeys[1] = NiColorKey(2.0f, NiColorA(0.2f, 0.2f, 0.5f, 0.5f));
    pkColor->ReplaceKeys(pkColorKeys, 2, NiAnimationKey::KEY_LINEAR);
    kObjects.push_back(pkColor);
    kObjects.push_back(new NiColorData);

    // Offsets linear and tangent, U tiling TCB, V tiling without keys.
    NiUVData* pkUV = new NiUVData;
    // The four channels are set independently, each with its own key type. The scale 0.5 makes the
    // U offset peak at 1.25, while 2.0 makes the U tiling run through 0, 5, 0.5 and 2.
    pkUV->ReplaceKeys(NiUVData::U_OFFSET, FloatKeys(NiAnimationKey::KEY_LINEAR, 0.5f), 4,
                      NiAnimationKey::KEY_LINEAR);
    pkUV->ReplaceKeys(NiUVData::V_OFFSET, FloatKeys(NiAnimationKey::KEY_TANGENT, -0.25f), 4,
                      NiAnimationKey::KEY_TANGENT);
    pkUV->ReplaceKeys(NiUVData::U_TILING, FloatKeys(NiAnimationKey::KEY_TCB, 2.0f), 4,
                      NiAnimationKey::KEY_TCB);
    kObjects.push_back(pkUV);

    NiVisData* pkVis = new NiVisData;
    NiBoolKey* pkVisKeys = new NiBoolKey[3];
    // Visible from 0 s, hidden from 0.4 s and visible again from 1.2 s.
    pkVisKeys[0] = NiBoolKey(0.0f, true);
    pkVisKeys[1] = NiBoolKey(0.4f, false);
    pkVisKeys[2] = NiBoolKey(1.2f, true);
    pkVis->ReplaceKeys(pkVisKeys, 3);
    kObjects.push_back(pkVis);
    kObjects.push_back(new NiVisData);

    // Three targets of four vertices: weights linear, TCB and none.
    NiMorphData* pkMorph = new NiMorphData;
    // Sets the number of targets and of vertices in each, so it must come before GetTarget and the
    // writes to the vertices below.
    pkMorph->SetTargets(3, 4);
    pkMorph->SetRelativeTargets(true);
    for (unsigned int i = 0; i < 3; ++i)
    {
        // Each target gets different points: vertex 3 of target 2 is (3, 2, 3), while target 0
        // stays on the x axis.
        NiMorphData::MorphTarget* pkTarget = pkMorph->GetTarget(i);
        for (unsigned int v = 0; v < 4; ++v)
            pkTarget->m_pkVertices[v] =
                NiPoint3(static_cast<float>(v), static_cast<float>(i), 0.5f * static_cast<float>(v * i));
    }
    // The scale 0.4 turns the peak of 2.5 into a weight of 1, so the weights run 0, 1, 0.1 and
    // 0.4.
    pkMorph->GetTarget(0)->m_kWeights.Replace(
        NiAnimationKey::FLOATKEY, FloatKeys(NiAnimationKey::KEY_LINEAR, 0.4f), 4, NiAnimationKey::KEY_LINEAR);
    pkMorph->GetTarget(1)->m_kWeights.Replace(
        NiAnimationKey::FLOATKEY, FloatKeys(NiAnimationKey::KEY_TCB, 0.4f), 4, NiAnimationKey::KEY_TCB);
    kObjects.push_back(pkMorph);
}
