/*
 * Turns a region code into an index into one fixed table and answers questions about the region
 * from that row. The run context stores only the index; the code, language, hosts and flag are
 * looked up in the table at each call. Lookups by index go through xni_get_region, which holds the
 * range check.
 */
#include "libs/client/startup/xni_region.h"

#include "libs/client/startup/xni_run_context.h"

#include "libs/foundation/text/QNVString.h"

namespace
{
// Web sites and world servers; regions that share one name it again.
const char* const kWebMain = "www.kickvale-online.example";
const char* const kWebFrance = "fr.kickvale-online.example";
const char* const kWebBelgium = "be.kickvale-online.example";
const char* const kWebItaly = "it.kickvale-online.example";
const char* const kWebGermany = "de.kickvale-online.example";
const char* const kWebSpain = "es.kickvale-online.example";
const char* const kWorldMain = "world.kickvale-online.example";
const char* const kWorldFrance = "world-fr.kickvale-online.example";
const char* const kWorldItaly = "world-it.kickvale-online.example";
const char* const kWorldGermany = "world-de.kickvale-online.example";
const char* const kWorldSpain = "world-es.kickvale-online.example";

// A row's position is the region index kept in the run, so reordering rows changes what an index
// means. Language and hosts need not follow the code: BEFR uses language FR and the French hosts,
// while BENL has its own web site but the main world server.
const xni_region kRegions[XNI_REGION_COUNT] = {
    {"ENG", "ENG", kWebMain, kWorldMain, 0},     {"NL", "NL", kWebMain, kWorldMain, 0},
    {"FR", "FR", kWebFrance, kWorldFrance, 0},   {"BENL", "BENL", kWebBelgium, kWorldMain, 0},
    {"BEFR", "FR", kWebFrance, kWorldFrance, 0}, {"ITA", "ITA", kWebItaly, kWorldItaly, 0},
    {"DE", "DE", kWebGermany, kWorldGermany, 1}, {"ESP", "ESP", kWebSpain, kWorldSpain, 0},
};
} // namespace

int xni_get_region_index(const char* code)
{
    if (!code)
        return 0;
    QNVString text(code);
    for (int i = 0; i < XNI_REGION_COUNT; ++i)
        if (text.CompareNoCase(kRegions[i].code) == 0)
            return i;
    // An unknown code ends like a null one, at row 0 (ENG), so the result alone does not tell
    // "ENG" from a code that was not found.
    return 0;
}

int xni_set_region(xni_run_context& run, const char* code)
{
    run.region = xni_get_region_index(code);
    return run.region;
}

int xni_get_current_region(const xni_run_context& run)
{
    return run.region;
}

const xni_region& xni_get_region(int index)
{
    // Both -1 and 8 read row 0, so the reference returned is to a real row whatever the index.
    return kRegions[index >= 0 && index < XNI_REGION_COUNT ? index : 0];
}

const char* xni_get_region_web_host(int index)
{
    return xni_get_region(index).web_host;
}

const char* xni_get_region_world_host(int index)
{
    return xni_get_region(index).world_host;
}

int xni_get_region_flag(int index)
{
    return xni_get_region(index).flag;
}

const char* xni_get_current_region_code(const xni_run_context& run)
{
    return xni_get_region(run.region).code;
}

const char* xni_get_current_language_code(const xni_run_context& run)
{
    return xni_get_region(run.region).language;
}
