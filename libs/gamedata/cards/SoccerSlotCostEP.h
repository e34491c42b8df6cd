// SoccerSlotCostEP: the price and EP of every phase of one building.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class QNVTextTable;

class SoccerSlotCostEP
{
public:
    struct Phase
    {
        int Price;
        int EP;
    };

    SoccerSlotCostEP();
    virtual ~SoccerSlotCostEP();
    SoccerSlotCostEP(const SoccerSlotCostEP&) = delete;
    SoccerSlotCostEP& operator=(const SoccerSlotCostEP&) = delete;

    // Appends the row's phase; false unless its "Fase" is the next phase number.
    bool ReadRow(const QNVTextTable* aTable, int aRow);

    int PhaseCount() const { return mPhases.Count(); }
    // Phase n counts from 1; none outside 1..PhaseCount().
    const Phase* GetPhase(int aPhase) const;

    QNVString Name;

private:
    QNVList mPhases; // owned Phase
};
