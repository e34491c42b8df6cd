/*
 * Uses the camera pointer as the busy mark: a second start is refused, keeping the first camera,
 * until FinishAccumulating clears it.
 */
#include "libs/engine/core/render/NiAccumulator.h"

NiImplementTypeRecord(NiAccumulator, NiObject);

NiAccumulator::NiAccumulator()
    : m_pkCamera(nullptr)
{
}

NiAccumulator::~NiAccumulator() = default;

bool NiAccumulator::StartAccumulating(NiCamera* pkCamera)
{
    if (m_pkCamera)
        return false;
    m_pkCamera = pkCamera;
    return true;
}

void NiAccumulator::FinishAccumulating()
{
    m_pkCamera = nullptr;
}
