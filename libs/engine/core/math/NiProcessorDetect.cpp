/*
 * Classifies the processor from cpuid answers and keeps the type and last feature word in
 * file-level variables that the getters read. The extended leaves are asked first, because a
 * 3DNow! processor is reported as such before leaf 1 is considered. Until detection runs, the type
 * is unsupported and the word is 0.
 */
#include "libs/engine/core/math/NiProcessorDetect.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace
{
bool g_bDetected = false;
unsigned int g_uiFeatures = 0;
int g_iProcessorType = NI_PROCESSOR_UNSUPPORTED;
} // namespace

bool NiHardwareCpuid(unsigned int uiLeaf, NiCpuidRegisters& kOut)
{
#if defined(__i386__) || defined(__x86_64__)
    // Answers 0 when the ID bit of the flags register cannot be toggled (no cpuid).
    if (__get_cpuid_max(0, nullptr) == 0)
        return false;
    __cpuid(uiLeaf, kOut.eax, kOut.ebx, kOut.ecx, kOut.edx);
    return true;
#else
    (void)uiLeaf;
    (void)kOut;
    return false;
#endif
}

int DetectProcessor(NiCpuidFunction pfnCpuid)
{
    if (!pfnCpuid)
        pfnCpuid = NiHardwareCpuid;
    // Set before any query, so a failed detection also counts as done.
    g_bDetected = true;
    g_uiFeatures = 0;

    NiCpuidRegisters kRegs = {};
    if (!pfnCpuid(0x80000000u, kRegs))
    {
        g_iProcessorType = NI_PROCESSOR_UNSUPPORTED;
        return g_iProcessorType;
    }
    // Holds the highest extended leaf for now; bit 31 tells whether that range exists.
    g_uiFeatures = kRegs.eax;

    if (g_uiFeatures & 0x80000000u) // extended leaves exist
    {
        g_uiFeatures = pfnCpuid(0x80000001u, kRegs) ? kRegs.edx : 0;
        if (g_uiFeatures & 0x80000000u) // 3DNow!
        {
            // On this path the feature word stays that of leaf 0x80000001, whereas the types below
            // carry the leaf 1 word, so its bits must be read according to the type.
            g_iProcessorType = NI_PROCESSOR_3DNOW;
            return g_iProcessorType;
        }
    }

    if (!pfnCpuid(1, kRegs))
    {
        g_iProcessorType = NI_PROCESSOR_UNSUPPORTED;
        return g_iProcessorType;
    }
    g_uiFeatures = kRegs.edx;
    bool bMmx = (g_uiFeatures & (1u << 23)) != 0;
    bool bCmov = (g_uiFeatures & (1u << 15)) != 0;
    bool bSse = (g_uiFeatures & (1u << 25)) != 0;
    // SSE counts only when MMX and CMOV are both present; those two without SSE give Pentium II.
    if (!bMmx)
        g_iProcessorType = bCmov ? NI_PROCESSOR_PENTIUM_PRO : NI_PROCESSOR_PENTIUM;
    else if (!bCmov)
        g_iProcessorType = NI_PROCESSOR_PENTIUM_MMX;
    else
        g_iProcessorType = bSse ? NI_PROCESSOR_PENTIUM_III : NI_PROCESSOR_PENTIUM_II;
    return g_iProcessorType;
}

bool IsProcessorDetected()
{
    return g_bDetected;
}

int GetProcessorType()
{
    return g_iProcessorType;
}

unsigned int GetProcessorFeatureWord()
{
    return g_uiFeatures;
}
