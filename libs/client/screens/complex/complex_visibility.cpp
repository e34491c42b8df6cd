/*
 * Turns a club's capacities into shown and hidden scene nodes by a fixed table of rules.
 * test_account() walks the table group by group, checks each value's range and hands every part to
 * SetVisible(), which uses the cached node or lets FindAndSetVisible() search the tree once and
 * fill the cache slot. Slots are given out by position in the table, so a cache must stay with one
 * scene and the table's order must not change while it is in use. Messages go through a
 * complex_report, which also limits the range messages.
 */
#include "libs/client/screens/complex/complex_visibility.h"

#include "libs/client/engines/scene/xni_scene_helpers.h"
#include "libs/client/menus/club_capacity_snapshot.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/log/c_xni_file.h"

#include <cctype>
#include <cstdio>
#include <memory>

namespace
{
// A part is visible when the capacity is above (or, for the first node of a stand, below)
// its bound; ALWAYS parts are shown whatever the capacity.
enum rule_kind
{
    ALWAYS,
    ABOVE,
    BELOW
};

// One node name with its rule; bound is compared strictly, so ABOVE 27 shows the part from 28 on.
struct part_rule
{
    const char* name;
    rule_kind kind;
    int bound;
};

// The parts driven by one capacity. The range low to high serves only the diagnostic message; a
// value outside it still goes through the rules.
struct part_group
{
    const char* field;
    int club_capacity_snapshot::*value;
    int low;
    int high;
    part_rule parts[4];
    int count;
};

// The first part stands for the unbuilt state and gives way to the others: value 0 shows only n1,
// value 2 shows n2 and n3.
#define STAND(field, member, n)                                                                              \
    {                                                                                                        \
        field, member, 0, 3, {{n "1", BELOW, 1}, {n "2", ABOVE, 0}, {n "3", ABOVE, 1}, {n "4", ABOVE, 2}}, 4 \
    }
// Parts add up with the value: 2 shows n1 and n2. The fourth entry is an empty filler that a count
// of 3 keeps out of the loop.
#define BUILDING(field, member, n)                                                               \
    {                                                                                            \
        field, member, 1, 3, {{n "1", ALWAYS, 0}, {n "2", ABOVE, 1}, {n "3", ABOVE, 2}, {}}, 3 \
    }

// In the order of processing; the slots follow the parts in this order.
const part_group kGroups[] = {
    {"p_account.MaxPlayers",
     &club_capacity_snapshot::pmax,
     22,
     44,
     {{"SH1", ALWAYS, 0}, {"SH2", ABOVE, 27}, {"SH3", ABOVE, 33}, {"SH4", ABOVE, 39}},
     4},
    BUILDING("p_account.MaxDoctors", &club_capacity_snapshot::dmax, "F"),
    STAND("p_account.TribuneWest", &club_capacity_snapshot::wtrib, "TW"),
    STAND("p_account.TribuneOost", &club_capacity_snapshot::otrib, "TO"),
    STAND("p_account.TribuneNoord", &club_capacity_snapshot::ntrib, "TN"),
    STAND("p_account.TribuneZuid", &club_capacity_snapshot::ztrib, "TZ"),
    BUILDING("p_account.MaxCoaches", &club_capacity_snapshot::cmax, "CK"),
    BUILDING("p_account.MaxFanshop", &club_capacity_snapshot::fmax, "COMA"),
    BUILDING("p_account.MaxFoodDrinks", &club_capacity_snapshot::fdmax, "COMB"),
    BUILDING("p_account.MaxTrainers", &club_capacity_snapshot::tmax, "TV"),
};
#undef STAND
#undef BUILDING

// RANGE_CHECKS bounds the loop in test_account() and sizes the report's counters, so a new group
// needs it raised. COMPLEX_NODE_SLOTS is not checked here and has to be adjusted by hand: 35 table
// parts and 3 hidden ones make 38.
static_assert(sizeof(kGroups) / sizeof(kGroups[0]) == complex_report::RANGE_CHECKS, "one range check per group");

// Never shown: the orbit's centre, the label and the light sphere.
const char* const kHiddenParts[] = {"CVDW", "SHLABEL", "LSPHERE"};

bool same_name_ignoring_case(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    // Equal only when both strings ended together; a mere prefix leaves one of them at a character
    // other than zero.
    return *a == *b;
}

bool rule_shows(const part_rule& rule, int value)
{
    switch (rule.kind)
    {
    case ABOVE:
        return value > rule.bound;
    case BELOW:
        return value < rule.bound;
    default:
        return true;
    }
}

// The flag is changed only when the object's state differs from the wanted one.
void apply_visibility(NiAVObject* object, bool visible, int& changes)
{
    // Culled is the opposite of visible, so unequal values mean that the object is already in the
    // wanted state.
    if (object->GetAppCulled() != visible)
        return;
    ++changes;
    object->SetAppCulled(!visible);
}

void writef(complex_report& report, const char* format, const char* text, const char* second = nullptr)
{
    char line[512];
    // A format with a single %s ignores the second argument; longer lines are cut to fit the
    // buffer.
    std::snprintf(line, sizeof(line), format, text, second);
    report.write(line);
}
} // namespace

void complex_report::write(const char* line)
{
    xni_debugger_output(line);
}

bool complex_report::take_range_report(int check)
{
    // An index outside the counters is refused before the array is touched.
    if (check < 0 || check >= RANGE_CHECKS || m_range_reports[check] > 0)
        return false;
    ++m_range_reports[check];
    return true;
}

complex_report& complex_run_report()
{
    // Process-wide: each fault is reported once per run.
    static complex_report report;
    return report;
}

int FindAndSetVisible(NiAVObject* node, const char* name, bool visible, int& errors, int& changes,
                      bool& found_already, NiAVObjectPtr& slot, complex_report& report)
{
    NiNode* parent = NiDynamicCast<NiNode>(node);
    if (!node)
    {
        ++errors;
        return 0;
    }
    // An object that is not an NiNode has no children to search; that is a normal end of the
    // recursion, not an error.
    if (!parent)
        return 0;
    int matches = 0;
    for (unsigned int i = 0; i < parent->GetArrayCount(); ++i)
    {
        NiAVObject* child = parent->GetAt(i);
        if (!child)
            continue;
        if (child->GetName() && same_name_ignoring_case(child->GetName(), name))
        {
            // The flag is shared by the whole recursion, so a second match is noticed even in
            // another branch of the tree.
            if (found_already)
            {
                std::unique_ptr<char[]> path(xni_scene_path(child));
                writef(report, "Duplicate name '%s', found at '%s'\r\n", name, path.get());
                ++errors;
            }
            else
            {
                slot = child;
            }
            apply_visibility(child, visible, changes);
            found_already = true;
            ++matches;
        }
        // The search goes on below a matching child as well, so a node of the same name inside it
        // counts as a duplicate.
        if (NiIsKindOf<NiNode>(child))
            matches += FindAndSetVisible(child, name, visible, errors, changes, found_already, slot, report);
    }
    return matches;
}

void SetVisible(NiNode* root, const char* name, bool visible, int& errors, int& changes, NiAVObjectPtr& slot,
                complex_report& report)
{
    // A filled slot is used without comparing names, so each slot must always be passed with the
    // same name and scene.
    if (slot)
    {
        apply_visibility(slot, visible, changes);
        return;
    }
    bool found_already = false;
    if (FindAndSetVisible(root, name, visible, errors, changes, found_already, slot, report) == 0)
    {
        // The slot stays empty here, so the next call searches the whole tree again.
        writef(report, "SetVisible(): could not find name '%s'\r\n", name);
        ++errors;
    }
}

bool test_account(const club_capacity_snapshot& capacities, NiNode* root, int& errors, int& changes,
                  NiAVObjectPtr* cache, complex_report& report)
{
    errors = 0;
    changes = 0;
    if (!root)
    {
        errors = 1;
        return false;
    }
    // Runs on across the groups: the first takes slots 0 to 3, the second 4 to 6, and the hidden
    // parts end up in 35 to 37.
    int slot = 0;
    for (int g = 0; g < complex_report::RANGE_CHECKS; ++g)
    {
        const part_group& group = kGroups[g];
        const int value = capacities.*group.value;
        // The report is asked only for a value out of range, so a good value does not use up the
        // single message. A range fault is not counted in errors.
        if ((value < group.low || value > group.high) && report.take_range_report(g))
        {
            char line[160];
            std::snprintf(line, sizeof(line), "test_account() fails: %s == %d out of range [%d..%d]\r\n",
                          group.field, value, group.low, group.high);
            report.write(line);
        }
        for (int p = 0; p < group.count; ++p, ++slot)
            SetVisible(root, group.parts[p].name, rule_shows(group.parts[p], value), errors, changes, cache[slot],
                       report);
    }
    // These three are hidden always; only their lookup failures count.
    int dropped_changes = 0;
    // A separate counter keeps the hiding of these parts out of the caller's changes.
    for (const char* name : kHiddenParts)
        SetVisible(root, name, false, errors, dropped_changes, cache[slot++], report);
    return errors == 0;
}

void complex_account_test(const club_capacity_snapshot& capacities, NiNode* root, int& errors, int& changes,
                          NiAVObjectPtr* cache)
{
    test_account(capacities, root, errors, changes, cache, complex_run_report());
}
