// A side set up from a club record: its name and class (the club's shirt, for the HUD's
// badges), formation, the coach and medic cards the club brings (and with the coaches its
// substitutions) and the footballers of the club's line-up (places 0-10 on the field, 11-13 on
// the bench). The match application adds shirts.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_account_data;
class c_fb_team;
struct c_tactic;

// "4-4-2" 0, "5-3-2" 1, "4-2-4" 2, "4-3-3" 3, "5-2-3" 4, any other text 0; case ignored.
int fb_formation_index(const QNVString& tactic_text);

// The tactic is the club's own (the settings manager names it); 0, or 10000 for a missing team
// or club. Missing players, records or tactic are logged and skipped.
int fb_set_up_team(c_fb_team* team, c_account_data* club, const c_tactic* tactic);
