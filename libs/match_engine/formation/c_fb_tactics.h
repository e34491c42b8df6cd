// c_fb_tactics: the match's formations, listed in "opstel.ini" (section "OPSTELLINGEN": "COUNT"
// and lines "name,file of table 1,file of table 0"), loaded once, fitted to the pitch and
// handed out as counted objects by index.
#pragma once

#include "libs/match_engine/formation/c_fb_tactic.h"

#include "libs/foundation/log/c_xni_debug.h"

#include <vector>

struct fb_data_source;

class c_fb_tactics
{
public:
    c_fb_tactics();
    virtual ~c_fb_tactics();

    int load(const fb_data_source& source);
    void fit_to_field(float width, float negative_length, float min_x, float max_y);
    CAppRCPtr<c_fb_tactic> get(int index) const;
    void release(bool force);

    int count() const { return static_cast<int>(m_tactics.size()); }

    c_xni_debug debug;

private:
    std::vector<CAppRCPtr<c_fb_tactic>> m_tactics;
};
