// The "complex" behaviour: the user's club complex (stands, food-and-drinks and fan-shop
// buildings). Every frame it circles the camera around the parts the model control's target
// name selects ("TW1" frames TW1 to TW9), gives those parts the scene's special environment
// map, and shows the complex's parts by the building capacities of the user's club; after a
// capacity change the old and the new state alternate every 0.1 s for 5 s. Screens send
// "ON_SHOW" and "LOOK_AT" (a msg_look_at naming the part to look at).
#pragma once

#include "libs/client/menus/c_ctrl_model_behavior.h"
#include "libs/client/menus/club_capacity_snapshot.h"
#include "libs/engine/core/effects/NiTextureEffect.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/scene/NiAVObject.h"

#include <vector>

class NiNode;

class c_ctrl_model_behavior_complex : public c_ctrl_model_behavior
{
public:
    enum
    {
        NODE_CACHE_SIZE = 50
    };

    // "LOOK_AT" with the part to look at: "FOODDRINKS", "FANSHOP", "TRIB_N", "TRIB_Z",
    // "TRIB_W" or "TRIB_O" (case ignored).
    struct msg_look_at : c_control::msg
    {
        QNVString part;
        msg_look_at() { name = "LOOK_AT"; }
    };

    // Shows and hides the complex's parts by the capacities; it may keep the nodes it finds
    // in the cache (NODE_CACHE_SIZE entries) and reports two counters.
    typedef void (*account_test)(const club_capacity_snapshot& capacities, NiNode* root, int& first_count,
                                 int& second_count, NiAVObjectPtr* node_cache);
    // Given by the factory the club screens register; without one no part is shown or hidden.
    void set_account_test(account_test test) { m_account_test = test; }

    // The target name a part name of "LOOK_AT" selects; empty for an unknown part.
    static QNVString target_for_part(const QNVString& part);

    explicit c_ctrl_model_behavior_complex(c_ctrl_model* model);
    ~c_ctrl_model_behavior_complex() override;

    // Keeps the settings whose own club's capacities it shows (none: the capacities of no club).
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void behave(int elapsed_ms) override;
    c_control::msg_result handle_message(const c_control::msg& message) override;

    float get_angle() const { return m_angle; }
    const NiPoint3& get_framed_center() const { return m_framed_center; }
    float get_framed_radius() const { return m_framed_radius; }
    const std::vector<NiAVObjectPtr>& get_framed_nodes() const { return m_framed_nodes; }
    NiTextureEffect* get_special_map() const { return m_special_map; }
    bool is_blinking() const { return m_blinking != 0; }

private:
    // Finds the parts of the target; false when there are none.
    bool frame_target(NiNode* root, const QNVString& target, std::vector<NiAVObjectPtr>& found);
    void find_special_map(NiNode* root);
    void give_special_map(const std::vector<NiAVObjectPtr>& found);
    // The capacities to show this frame; none right after "ON_SHOW".
    const club_capacity_snapshot* choose_capacities(float dt, club_capacity_snapshot& current);
    void place_camera();

    c_settings_manager* m_settings = nullptr;
    account_test m_account_test = nullptr;
    float m_angle = 0.0f;
    unsigned char m_show_pending = 1;
    int m_blink_count = 0;
    unsigned char m_blinking = 0;
    float m_blink_time = 0.0f;
    float m_blink_step_time = 0.0f;
    NiPoint3 m_framed_center{0.0f, 0.0f, 0.0f};
    float m_framed_radius = 0.0f;
    QNVString m_framed_name;
    club_capacity_snapshot m_committed;
    NiAVObjectPtr m_node_cache[NODE_CACHE_SIZE];
    std::vector<NiAVObjectPtr> m_framed_nodes;
    NiPointer<NiTextureEffect> m_special_map;
    unsigned char m_map_looked_up = 0;
};

class c_ctrl_model_behavior_complex_factory : public c_ctrl_model_behavior_factory
{
public:
    // Every behaviour it makes runs this account test (none: no part shown or hidden).
    explicit c_ctrl_model_behavior_complex_factory(c_ctrl_model_behavior_complex::account_test test = nullptr);
    c_ctrl_model_behavior* create(c_ctrl_model* model) override;

private:
    c_ctrl_model_behavior_complex::account_test m_account_test;
};
