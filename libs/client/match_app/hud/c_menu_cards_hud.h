// c_menu_cards_hud: the animated pictures of the cards both sides play, three per side in the
// top corners (the user's at the left): a new card flashes in the first slot for 1.6 s, fades
// over 3.6 s, and pushes the older ones down, shrinking them, with the card's sound.
#pragma once

#include "libs/match_engine/objects/CAppRC.h"

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

class c_control;
class c_ctrl_image;
class c_ctrl_text;
class c_ctrl_window;
class c_fb_card;
class c_fb_match;
class c_fb_player;
class c_sound_manager;

// The controls of one slot: its group, the caption (child 0) and the card image (child 1).
struct card_hud_slot
{
    c_control* group = nullptr;
    c_ctrl_text* caption = nullptr;
    c_ctrl_image* image = nullptr;
};

class c_card_hud : public CAppRC
{
public:
    c_card_hud();

    // Slot 0, 1, 2 or -1 (hidden) of a side (0 left, 1 right) at t.
    void set_slot(float t, int slot, int side);
    void set_card(const QNVString& caption, int card_id);
    void animate(float t);
    // The table of slot controls, per side and slot; the window loads the pictures; the
    // match answers card ids.
    void bind(card_hud_slot (*slots)[3], c_ctrl_window* window, c_fb_match* match);

    int get_slot() const { return m_slot; }
    float get_start_time() const { return m_start_time; }
    int get_card_id() const { return m_card_id; }

private:
    void set_picture(int image_index);
    card_hud_slot* entry(int slot) const;

    int m_slot;
    float m_start_time;
    float m_move_start;
    int16_t m_card_id;
    QNVString m_caption;
    uint8_t m_side;
    card_hud_slot (*m_slots)[3];
    c_ctrl_window* m_window;
    c_fb_match* m_match;
};

class c_menu_cards_hud : public c_xni_debug
{
public:
    static const int kSlots = 3;

    c_menu_cards_hud();
    ~c_menu_cards_hud();

    // The window that holds the cards, the match and the sounds.
    int set_owner(c_ctrl_window* window, c_fb_match* match, c_sound_manager* sounds);
    // Binds the slots under group 290: side 2 groups 0..2, side 1 groups 10..12.
    int init(c_control* group);
    void open();
    void close();
    void update(float t);
    // A move card of a player (side by the player's team against side 1's team index).
    void show_player_card(float t, int card_id, c_fb_player* player, int user_team);
    void show_team_card(float t, int card_id, int team_index, int user_team);

    bool is_opened() const { return m_opened; }
    c_card_hud* card(int side, int index) const { return m_cards[side][index].get(); }

private:
    void hide_all();
    void play_card_sound(int card_id, float pan);
    void push_card(float t, int card_id, c_fb_player* player, int side);

    c_ctrl_window* m_window;
    c_fb_match* m_match;
    c_sound_manager* m_sounds;
    bool m_opened;
    int m_samples[4];
    int m_channels[4];
    CAppRCPtr<c_card_hud> m_cards[2][kSlots];
    card_hud_slot m_slots[2][kSlots];
};
