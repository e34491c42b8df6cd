/*
 * Copies ten capacities out of a club and reports whether any differs from the previous copy.
 */
#include "libs/client/menus/club_capacity_snapshot.h"

#include "libs/gamedata/club/c_account_data.h"

bool club_capacity_snapshot::update(const c_account_data& club)
{
    // A new snapshot holds zeros, so a first update from a club with ten zeros answers false.
    club_capacity_snapshot fresh;
    fresh.pmax = club.pmax;
    fresh.cmax = club.cmax;
    fresh.dmax = club.dmax;
    fresh.tmax = club.tmax;
    fresh.fdmax = club.fdmax;
    fresh.fmax = club.fmax;
    fresh.wtrib = club.wtrib;
    fresh.otrib = club.otrib;
    fresh.ntrib = club.ntrib;
    fresh.ztrib = club.ztrib;
    // Compared before the assignment below, after which both sides would be equal.
    const bool changed = !(fresh == *this);
    *this = fresh;
    return changed;
}

bool club_capacity_snapshot::operator==(const club_capacity_snapshot& other) const
{
    return pmax == other.pmax && cmax == other.cmax && dmax == other.dmax && tmax == other.tmax &&
           fdmax == other.fdmax && fmax == other.fmax && wtrib == other.wtrib && otrib == other.otrib &&
           ntrib == other.ntrib && ztrib == other.ztrib;
}
