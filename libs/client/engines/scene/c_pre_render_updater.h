// c_pre_render_updater: a one-shot job run just before the match scene is drawn, after its
// draw list is filled. Queued updaters run once, in the order added, at the next
// xni_run_pre_render_updaters, and are deleted right after; those still queued at exit are
// deleted without running.
#pragma once

class NiCamera;
class timed_entry_list;

class c_pre_render_updater
{
public:
    virtual ~c_pre_render_updater() = default;
    virtual void update(float time, NiCamera* camera, timed_entry_list* draw_list) = 0;
};

// The list takes the updater over.
void xni_add_pre_render_updater(c_pre_render_updater* updater);
void xni_run_pre_render_updaters(float time, NiCamera* camera, timed_entry_list* draw_list);
void xni_delete_pre_render_updaters();
unsigned int xni_pre_render_updater_count();
