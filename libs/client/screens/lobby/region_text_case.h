// region_text_case: whether the run's region keeps the letter case of names that other
// regions show in lower case inside sentences (the region table's flag).
#pragma once

class c_settings_manager;

bool region_keeps_case(const c_settings_manager* settings);
