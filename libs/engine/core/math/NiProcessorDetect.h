// Processor detection for the choice of the transform routines. The cpuid source is
// injectable: tests hand in a function that answers fixed register values or reports that
// the instruction is unavailable.
#pragma once

enum NiProcessorType
{
    NI_PROCESSOR_UNSUPPORTED = 0,
    NI_PROCESSOR_PENTIUM = 1,
    NI_PROCESSOR_PENTIUM_MMX = 2,
    NI_PROCESSOR_PENTIUM_PRO = 3,
    NI_PROCESSOR_PENTIUM_II = 4,
    NI_PROCESSOR_PENTIUM_III = 5,
    NI_PROCESSOR_3DNOW = 6
};

struct NiCpuidRegisters
{
    unsigned int eax, ebx, ecx, edx;
};

// Runs cpuid with the leaf; false when the instruction is not available (the detection then
// treats it as having raised an exception).
typedef bool (*NiCpuidFunction)(unsigned int uiLeaf, NiCpuidRegisters& kOut);

// The processor's own cpuid (availability checked with the flags-register ID-bit test).
bool NiHardwareCpuid(unsigned int uiLeaf, NiCpuidRegisters& kOut);

// Classifies the processor through pfnCpuid (none: the hardware) and keeps the result.
int DetectProcessor(NiCpuidFunction pfnCpuid = nullptr);
bool IsProcessorDetected();
int GetProcessorType();
unsigned int GetProcessorFeatureWord();
