// The region table: for each region the game runs for, its code, language code, web site,
// world server and the switch that chooses region-specific texts; and the current region of a
// run, fixed at start-up and kept in the run's context.
#pragma once

struct xni_run_context;

const int XNI_REGION_COUNT = 8;

struct xni_region
{
    const char* code;
    const char* language;
    const char* web_host;
    const char* world_host;
    unsigned char flag;
};

// Makes the region of that code the run's current one; its index.
int xni_set_region(xni_run_context& run, const char* code);
// The first row whose code equals the text, ignoring case; 0 when none does.
int xni_get_region_index(const char* code);
int xni_get_current_region(const xni_run_context& run);

// An index outside 0..7 reads row 0.
const xni_region& xni_get_region(int index);
const char* xni_get_region_web_host(int index);
const char* xni_get_region_world_host(int index);
int xni_get_region_flag(int index);
const char* xni_get_current_region_code(const xni_run_context& run);
const char* xni_get_current_language_code(const xni_run_context& run);
