// c_decal_run_dest: the decal program of the run-destination and assist-target markers. With
// its follow flag it keeps the decal on its player; otherwise it fades the decal as the player
// nears it (opaque from the far distance on, hidden within the near distance).
#pragma once

#include "libs/client/match_view/decals/c_decal_program.h"

class c_fb_player;

class c_decal_run_dest : public c_decal_program
{
public:
    c_decal_run_dest(float near_distance, float far_distance, bool follow = false);
    void set_player(c_fb_player* player) { m_player = player; }
    c_fb_player* get_player() const { return m_player; }
    void on_stop() override { m_player = nullptr; }
    void step(float time) override;
    // The fade at a ground distance d (negative: hidden).
    float alpha_at(float d) const;

private:
    bool m_follow;
    c_fb_player* m_player;
    float m_near;
    float m_far;
};
