// complex_visibility: which parts of the club complex a club's capacities show. Each name of
// the complex is shown or hidden through the engine's app-culled flag; the node found for a
// name is kept in a slot of the caller's node cache, so a name is searched only until it is
// found. Diagnostics go to the debugger output through a report that also remembers which
// capacity's range message was written already in this run.
#pragma once

#include "libs/engine/core/scene/NiAVObject.h"

struct club_capacity_snapshot;
class NiNode;

// Where the lines go and which range messages were written. The program keeps one for the
// whole run (complex_run_report); a test gives its own.
class complex_report
{
public:
    enum
    {
        RANGE_CHECKS = 10
    };
    virtual ~complex_report() = default;
    // Sends the line to the debugger output.
    virtual void write(const char* line);
    // True the first time a range check reports, false afterwards.
    bool take_range_report(int check);

private:
    int m_range_reports[RANGE_CHECKS] = {};
};

// The report of the program's run.
complex_report& complex_run_report();

// The cache slots test_account uses: 0..37 (NODE_SLOTS); the cache holds NODE_CACHE_SIZE.
enum
{
    COMPLEX_NODE_SLOTS = 38,
    COMPLEX_NODE_CACHE_SIZE = 50
};

// Applies the capacities to the complex under root: the range of each capacity checked (its
// message once per run), then every part shown or hidden by its rule; "CVDW", "SHLABEL" and
// "LSPHERE" hidden. errors and changes are set to 0 first; true when no error was counted.
// No root: one error, false.
bool test_account(const club_capacity_snapshot& capacities, NiNode* root, int& errors, int& changes,
                  NiAVObjectPtr* cache, complex_report& report);
// The same with the run's report, in the form the complex model behaviour installs.
void complex_account_test(const club_capacity_snapshot& capacities, NiNode* root, int& errors, int& changes,
                          NiAVObjectPtr* cache);

// Shows (or hides) the part of that name: through the cached node when the slot holds one,
// else by a search below root whose first match fills the slot. A name not found is reported
// and counted in errors every time.
void SetVisible(NiNode* root, const char* name, bool visible, int& errors, int& changes, NiAVObjectPtr& slot,
                complex_report& report);
// The search behind SetVisible: every object below node whose name equals name ignoring case
// gets the visibility (changes counted); the first match fills the slot, later ones are
// reported as duplicates with their path and counted in errors. found_already carries whether
// a match was found earlier in the whole search. Answers the number of matches; no node: one
// error, 0.
int FindAndSetVisible(NiAVObject* node, const char* name, bool visible, int& errors, int& changes,
                      bool& found_already, NiAVObjectPtr& slot, complex_report& report);
