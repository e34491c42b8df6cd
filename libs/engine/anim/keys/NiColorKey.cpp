/*
 * Supplies the colour versions of the key functions and registers them for the none and linear
 * types. Evaluate answers black itself for an empty array and otherwise leaves the search, with
 * the caller's cache index, to NiSearchAndInterpolate. The registration functions must run before
 * arrays of these types are loaded or evaluated, since the table getters give null until then.
 */
#include "libs/engine/anim/keys/NiColorKey.h"

#include "libs/engine/anim/keys/NiKeyArrays.h"

namespace
{

const NiColorA& ColorValue(const NiColorKey& kKey)
{
    return kKey.m_Color;
}

// Ignores both keys and the parameter and answers black.
void InterpNone(float, const NiAnimationKey*, const NiAnimationKey*, void* pvResult)
{
    *static_cast<NiColorA*>(pvResult) = kBlackColorA;
}

// fS 0 gives the first colour and 1 the second; a channel going from 0.2 to 0.6 is 0.3 at fS 0.25.
void InterpLinear(float fS, const NiAnimationKey* pkKey0, const NiAnimationKey* pkKey1, void* pvResult)
{
    const NiColorA& kC0 = static_cast<const NiColorKey*>(pkKey0)->m_Color;
    const NiColorA& kC1 = static_cast<const NiColorKey*>(pkKey1)->m_Color;
    *static_cast<NiColorA*>(pvResult) = kC0 * (1.0f - fS) + kC1 * fS;
}

// m_uiSize is not copied, so the destination must already carry its record size.
void CopyKey(NiAnimationKey* pkDest, const NiAnimationKey* pkSrc)
{
    pkDest->m_fTime = pkSrc->m_fTime;
    static_cast<NiColorKey*>(pkDest)->m_Color = static_cast<const NiColorKey*>(pkSrc)->m_Color;
}

bool EqualKeys(const NiAnimationKey& kKey0, const NiAnimationKey& kKey1)
{
    return kKey0.m_fTime == kKey1.m_fTime &&
           static_cast<const NiColorKey&>(kKey0).m_Color == static_cast<const NiColorKey&>(kKey1).m_Color;
}

NiAnimationKey* LoadLinear(NiStream& kStream, unsigned int uiCount)
{
    // A key takes 20 bytes: 4 for the time and 4 for each of r, g, b and a. m_uiSize is not stored
    // in the file.
    return NiLoadKeyArray<NiColorKey>(kStream, uiCount, 20,
                                      [](NiBoundedReader& kIn, NiColorKey& kKey)
                                      {
                                          // Zeroed so that the colour has defined values even when
                                          // the read fails.
                                          float af[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                                          kIn.ReadFloat(kKey.m_fTime);
                                          kIn.ReadFloats(af, 4);
                                          kKey.m_Color = NiColorA(af[0], af[1], af[2], af[3]);
                                      });
}

void SaveLinear(NiStream& kStream, const NiAnimationKey* pkKeys, unsigned int uiCount)
{
    NiSaveKeyArray<NiColorKey>(kStream, pkKeys, uiCount,
                               [](NiBinaryWriter& kOut, const NiColorKey& kKey)
                               {
                                   kOut.WriteFloat(kKey.m_fTime);
                                   kOut.WriteFloat(kKey.m_Color.r);
                                   kOut.WriteFloat(kKey.m_Color.g);
                                   kOut.WriteFloat(kKey.m_Color.b);
                                   kOut.WriteFloat(kKey.m_Color.a);
                               });
}

} // namespace

void NiColorKey::Evaluate(NiColorA& kResult, float fTime, const NiAnimationKey* pkKeys, KeyType eType,
                          unsigned int uiCount, unsigned int& uiLastIdx)
{
    if (!pkKeys || uiCount == 0)
    {
        kResult = kBlackColorA;
        return;
    }
    NiSearchAndInterpolate<NiColorKey, NiColorA>(fTime, pkKeys, COLORKEY, eType, uiCount, uiLastIdx, kResult,
                                                 ColorValue);
}

int RegisterColorKeysNone()
{
    NiAnimationKey::Entry kEntry = NiNoKeysEntry(CopyKey, EqualKeys, InterpNone);
    return NiRegisterKeyEntry<NiAnimationKey::COLORKEY, NiAnimationKey::KEY_NONE>(kEntry);
}

int RegisterColorKeysLinear()
{
    // Zeroed first, so operations not set here stay null. No insert function is set, so
    // AddRangeEndKeys leaves linear colour arrays as they are.
    NiAnimationKey::Entry kEntry = {};
    kEntry.pfnDelete = NiDeleteKeyArray<NiColorKey>;
    kEntry.pfnCreate = NiCreateKeyArray<NiColorKey>;
    kEntry.pfnCopy = CopyKey;
    kEntry.pfnSave = SaveLinear;
    kEntry.pfnEqual = EqualKeys;
    kEntry.pfnInterp = InterpLinear;
    kEntry.pfnLoad = LoadLinear;
    return NiRegisterKeyEntry<NiAnimationKey::COLORKEY, NiAnimationKey::KEY_LINEAR>(kEntry);
}
