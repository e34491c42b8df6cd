// The ten building capacities of a club, as the club complex view shows them.
#pragma once

class c_account_data;

struct club_capacity_snapshot
{
    int pmax = 0;
    int cmax = 0;
    int dmax = 0;
    int tmax = 0;
    int fdmax = 0;
    int fmax = 0;
    int wtrib = 0;
    int otrib = 0;
    int ntrib = 0;
    int ztrib = 0;

    // Copies the club's ten values; true when any of them differed from the stored one.
    bool update(const c_account_data& club);
    bool operator==(const club_capacity_snapshot& other) const;
};
