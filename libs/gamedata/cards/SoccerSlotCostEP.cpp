/*
 * Collects the phases of one building row by row; ReadRow refuses a row out of sequence, so
 * GetPhase can use the phase number minus one as the list index.
 */
#include "libs/gamedata/cards/SoccerSlotCostEP.h"

#include "libs/foundation/tables/QNVTextTable.h"

namespace
{

void FreePhase(void** aSlot)
{
    delete static_cast<SoccerSlotCostEP::Phase*>(*aSlot);
    *aSlot = nullptr;
}

} // namespace

SoccerSlotCostEP::SoccerSlotCostEP()
    : mPhases(FreePhase)
{
}

SoccerSlotCostEP::~SoccerSlotCostEP()
{
}

bool SoccerSlotCostEP::ReadRow(const QNVTextTable* aTable, int aRow)
{
    Name = aTable->GetStringByName(aRow, "BuildingName", QNVString());
    // The first row must hold 1; a missing cell reads as 0 and never matches.
    if (aTable->GetIntByName(aRow, "Fase", 0) != mPhases.Count() + 1)
        return false;
    mPhases.Add(new Phase{aTable->GetIntByName(aRow, "Price", 0), aTable->GetIntByName(aRow, "EP", 0)});
    return true;
}

const SoccerSlotCostEP::Phase* SoccerSlotCostEP::GetPhase(int aPhase) const
{
    if (aPhase < 1 || aPhase > mPhases.Count())
        return nullptr;
    return static_cast<const Phase*>(mPhases.Get(aPhase - 1));
}
