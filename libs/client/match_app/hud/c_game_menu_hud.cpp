/*
 * Drives the in-match HUD from the match and the services of the game state. init_window loads the
 * layout, and bind_hud checks that the controls exist, with their types where later code needs
 * them; open then resets what is remembered for one match. Each update reads the engine time and
 * the match state, counts ball gains, handles keys and passes the state to run_state with a flag
 * for a fresh entry. Clicks come through on_click, which maps control ids to cards, substitutions,
 * the toggle panel and the quit question. m_now, m_last_state and m_force_refresh link these
 * paths.
 */
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/user/c_game_user.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_group.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/stats/c_game_statistics.h"

namespace
{
// Returned only when FieldDb.ini cannot be loaded, so a caller can tell that case from the other
// failures.
const int kIniFailed = 5002;

// False for a null control too, so one test covers both a missing control and one of the wrong
// type.
template <class T> bool is_kind(c_control* control)
{
    return dynamic_cast<T*>(control) != nullptr;
}

// The id is what gets looked up; the name serves only the error message. An entry in one of the
// tables below makes its control mandatory, since bind_hud fails when it is absent or of another
// type.
struct named_id
{
    const char* name;
    int id;
};
const named_id kGroups[] = {{"GRP_CARDS", 500},       {"GRP_COACH_CARDS", 600}, {"GRP_MEDIC_CARDS", 650},
                            {"GRP_STATS", 301},       {"GRP_END_STATS", 111000}, {"GRP_CHANGE_STATS", 275020}};
const named_id kPanels[] = {{"P1_NAME", 2251},           {"P1_SCORE", 2253},       {"P1_AVATAR", 2252},
                            {"P2_NAME", 2257},           {"P2_SCORE", 2255},       {"P2_AVATAR", 2256},
                            {"PANEL_EXTRA_TIJD", 2261},  {"PANEL_HELFT", 2262},    {"P1_PENALTY", 2254},
                            {"P2_PENALTY", 2258},        {"TIMER", 2260},          {"GAME_COMMENT", 2501},
                            {"END_RESULT", 272},         {"OFFENCE_CARD", 270},    {"ACTION_PLAYER_INFO", 2700},
                            {"ACTION_PLAYER_TITLE", 2703}, {"WISSEL_WINDOW", 275}, {"WISSEL_BTN", 275022}};
const named_id kTexts[] = {
    {"TC_MATCH_TIMER", 260},          {"TC_MATCH_STATE", 100},           {"TC_MATCH_HALF", 262},
    {"TC_EXTRA_TIME", 261},           {"TC_STATS_T1_NAME", 111001},      {"TC_STATS_T1_GOAL", 111005},
    {"TC_STATS_T1_GOAL_ATTEMPT", 111008}, {"TC_STATS_T1_BALL_CONTROL", 111010}, {"TC_STATS_T1_PENALTIES", 111012},
    {"TC_STATS_T1_CORNERS", 111014},  {"TC_STATS_T1_FREE_KICKS", 111016}, {"TC_STATS_T1_MOVE_CARDS", 111018},
    {"TC_STATS_T1_CARDS", 111021},    {"TC_STATS_T2_NAME", 111003},      {"TC_STATS_T2_GOAL", 111006},
    {"TC_STATS_T2_GOAL_ATTEMPT", 111009}, {"TC_STATS_T2_BALL_CONTROL", 111011}, {"TC_STATS_T2_PENALTIES", 111013},
    {"TC_STATS_T2_CORNERS", 111015},  {"TC_STATS_T2_FREE_KICKS", 111017}, {"TC_STATS_T2_MOVE_CARDS", 111019},
    {"TC_STATS_T2_CARDS", 111022},    {"TC_CHANGE_TITLE", 275004},       {"TC_CHANGE_BTN", 275023}};
const named_id kImages[] = {{"IMG_GAMESTATE_MSG ", 271},     {"IMG_STAT_T1_AVATAR", 111002},
                            {"IMG_STAT_T2_AVATAR", 111004},  {"MENU_IMG_EVENT_CARDLOGO", 273},
                            {"IMG_CHANGE_CARD", 275005},     {"", 275096},
                            {"", 275097},                    {"", 275098}};
const named_id kTextBoxes[] = {{"TB_GOAL_LIST", 111007}, {"TB_MOVE_CARD_LIST", 111020}, {"TB_CARD_LIST", 111023}};
} // namespace

c_game_menu_hud::c_game_menu_hud()
    : m_owner(nullptr)
    , m_match(nullptr)
    , m_last_ball_owner(-1)
    , m_penalty_counter(-1)
    , m_not_ball_owner(-1)
    , m_panel_dirty{}
    , m_panel_effects{}
    , m_steered(nullptr)
    , m_substitution_open(false)
    , m_force_refresh(false)
    , m_play_start(0.0f)
    , m_toggle_time(0.0f)
    , m_tick_interval(1.0f / 3.0f)
    , m_next_tick(0.0f)
    , m_tick_frame(0)
    , m_marker_mode(1)
    , m_panel_hidden(0)
    , m_disable_overlay(false)
    , m_last_state(0)
    , m_seen_events(0)
    , m_now(0.0f)
{
    name = "c_game_menu_hud";
    set_name("hud");
}

c_game_menu_hud::~c_game_menu_hud() {}

// Order matters: the owner is needed for all the rest, the card HUD gets its owner before bind_hud
// initialises it, and the layout must be loaded before its controls can be checked. Once the base
// class is initialised, failures go through fail, so that is_initialized turns false and update
// does nothing.
int c_game_menu_hud::init_window(c_m3d_state* app_state, int unused, int x, int y, int width, int height)
{
    m_owner = dynamic_cast<game_hud_owner*>(app_state);
    if (!m_owner)
    {
        error_msg(" %s(%d) : error : given state pointer is not of type c_game_state*", __FILE__, __LINE__);
        return kFailure;
    }
    if (c_ctrl_window::init_window(app_state, unused, x, y, width, height) != 0)
    {
        error_msg(" %s(%d) : error : initializing base class", __FILE__, __LINE__);
        return kFailure;
    }
    // A failing step leaves the HUD uninitialised: it then shows nothing.
    const auto fail = [this](int code) {
        set_uninitialized();
        return code;
    };
    m_match = m_owner->hud_match();
    if (m_cards_hud.set_owner(this, m_match, m_owner->hud_sounds()) != 0)
    {
        error_msg(" %s(%d) : error : initializing m_menu_cards_hud", __FILE__, __LINE__);
        return fail(kFailure);
    }
    c_settings_manager* settings = m_owner->hud_settings();
    if (!settings || !load_from_file("data\\game\\menu_hud.cml", settings->get_pack(), settings->get_base_folder(),
                                     m_owner->hud_sounds(), settings))
    {
        error_msg("(%d) : error : could not load menu_hud.cml", __LINE__);
        return fail(kFailure);
    }
    int line = 0;
    if (!bind_hud(line))
        return fail(kFailure);
    QNVIniFile ini;
    const char* path = "Data/Game/Football/FieldDb.ini";
    if (!ini.Load(path, settings->get_pack(), settings->get_base_folder()))
    {
        error_msg(" %s(%d) : error : could not load inifile <%s>\n", __FILE__, __LINE__, path);
        error_msg(" %s(%d) : error : could not load inifile\n", __FILE__, __LINE__);
        return fail(kIniFailed);
    }
    m_team_names.clear();
    // A missing count gives no names, and the loop stops at 1000 whatever the file says. A missing
    // name is stored as an empty one, so that the position in m_team_names still equals the number
    // in the key: teamname_4 is at index 4 even if teamname_3 is absent.
    const int count = ini.ReadInt("MenuHUD", "teamname_count", 0);
    for (int i = 0; i < count && i < 1000; ++i)
        m_team_names.push_back(ini.ReadString("MenuHUD", QNVString::Format("teamname_%d", i), ""));
    m_disable_overlay = ini.ReadInt("MenuHUD", "disable overlay", 0) != 0;
    if (c_game_statistics* statistics = m_owner->hud_statistics())
        statistics->clear_events();
    state = 1;
    return 0;
}

// Later code such as hide_all and show_groups uses the result of control() without a null test. A
// control used that way must therefore be checked here, or a changed layout would crash the HUD
// instead of failing its initialisation.
bool c_game_menu_hud::bind_hud(int&)
{
    for (int id : {HUD_TURN_BOX_0, HUD_TURN_BOX_1})
        if (!control(id))
        {
            error_msg("(%d) : error : control[%d] is not a checkbox control\n", __LINE__, id);
            return false;
        }
    // Looks at all five controls of a side before failing, so the message can show several missing
    // ones at once; an id printed as 0 is one that was not found.
    for (int side = 0; side < 2; ++side)
    {
        int found[5];
        bool all = true;
        for (int i = 0; i < 5; ++i)
        {
            found[i] = control(kHudTeamControls[side][i]) ? kHudTeamControls[side][i] : 0;
            all = all && found[i] != 0;
        }
        if (!all)
        {
            error_msg("(%d) : error : Unable to initialize team [%d], invalid controls (name%d,score%d,avatar%d,rank%d)\n",
                      __LINE__, side, found[0], found[1], found[2], found[4]);
            return false;
        }
    }
    if (m_cards_hud.init(control(HUD_CARDS_GROUP)) != 0 || !control(HUD_CARDS_GROUP))
    {
        error_msg("(%d) : error : unable to init group [%d]\n", __LINE__, HUD_CARDS_GROUP);
        return false;
    }
    for (const named_id& g : kGroups)
        if (!is_kind<c_ctrl_group>(control(g.id)))
        {
            error_msg("(%d) : error : control[%s] is not a group control\n", __LINE__, g.name);
            return false;
        }
    for (const named_id& p : kPanels)
        if (!is_kind<c_ctrl_panel>(control(p.id)))
        {
            error_msg("(%d) : error : control(%s) is not a panel control\n", __LINE__, p.name);
            return false;
        }
    for (const named_id& p : kTexts)
        if (!is_kind<c_ctrl_text>(control(p.id)))
        {
            error_msg("(%d) : error : control(%s) is not a text control\n", __LINE__, p.name);
            return false;
        }
    for (const named_id& p : kImages)
        if (!is_kind<c_ctrl_image>(control(p.id)))
        {
            error_msg("(%d) : error : control(%s) is not an image control\n", __LINE__, p.name);
            return false;
        }
    for (const named_id& p : kTextBoxes)
        if (!is_kind<c_ctrl_textbox>(control(p.id)))
        {
            error_msg("(%d) : error : control(%s) is not an image control\n", __LINE__, p.name);
            return false;
        }
    // Each pass checks the same mark for both sides, five marks a side.
    for (int i = 0; i < 5; ++i)
        for (int id : {HUD_FIRST_MARK_1 + i, HUD_FIRST_MARK_2 + i})
            if (!image(id))
            {
                error_msg("(%d) : error : control[%d] is not an image control\n", __LINE__, id);
                return false;
            }
    // Only presence is required here; open tests for itself whether a button is an image before it
    // sets the picture.
    for (int i = 0; i < 3; ++i)
        if (!control(HUD_FIRST_RESERVE_BUTTON + i))
            return false;
    if (!control(HUD_QUIT_BUTTON))
    {
        error_msg("(%d) : error : control[%d] is not an image control\n", __LINE__, HUD_QUIT_BUTTON);
        return false;
    }
    // A complete pair of markers reaches the continue. The other two branches log which side is
    // missing and fall through to the common failure below.
    for (int j = 0; j < 11; ++j)
    {
        if (!control(HUD_FIRST_MARKER_1 + j))
            error_msg("(%d) : error : control[%d] is not an user group control\n", __LINE__, HUD_FIRST_MARKER_1 + j);
        else if (!control(HUD_FIRST_MARKER_2 + j))
            error_msg("(%d) : error : control[%d] is not an opponent group control\n", __LINE__,
                      HUD_FIRST_MARKER_2 + j);
        else
            continue;
        error_msg("(%d) : error : could not intialize field info\n", __LINE__);
        return false;
    }
    m_marker_mode = 1;
    m_panel_hidden = 0;
    return true;
}

// The statistics events are cleared and the references to the card key actions dropped, so the HUD
// holds nothing of the input manager afterwards. m_owner is kept and is tested because release may
// be forced on a HUD that found no owner.
bool c_game_menu_hud::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    debug_msg("Releasing game menu hud\n");
    const bool released = c_ctrl_window::release(force);
    if (m_owner && m_owner->hud_statistics())
        m_owner->hud_statistics()->clear_events();
    release_card_keys();
    m_steered = nullptr;
    m_star_kinds.clear();
    set_uninitialized();
    return released;
}

// The HUD is loaded once but can be opened for match after match, so everything remembered from
// the last one is put back here. A new field that carries match state needs its reset in this
// block.
void c_game_menu_hud::open()
{
    if (is_initialized() && m_owner)
    {
        m_last_ball_owner = -1;
        m_penalty_counter = -1;
        m_not_ball_owner = -1;
        // update returns early for state 0, so the first state that reaches run_state differs from
        // this value and counts as newly entered.
        m_last_state = 0;
        m_steered = nullptr;
        m_tick_interval = 1.0f / 3.0f;
        m_next_tick = 0.0f;
        m_tick_frame = 0;
        m_toggle_time = 0.0f;
        m_play_start = 0.0f;
        m_substitution_open = false;
        m_force_refresh = false;
        m_seen_events = 0;
        m_star_kinds.clear();
        control(HUD_WISSEL_WINDOW)->set_visible(false);
        control(HUD_WISSEL_BTN)->set_visible(false);
        if (c_game_statistics* statistics = m_owner->hud_statistics())
            statistics->reset();
        // The static_cast relies on bind_hud having checked that these controls are text boxes.
        for (int id : {HUD_TB_GOAL_LIST, HUD_TB_MOVE_CARD_LIST, HUD_TB_CARD_LIST})
            static_cast<c_ctrl_textbox*>(control(id))->clear();
        clear_penalty_marks();
        set_team_badges();
        if (c_ctrl_text* timer = text(HUD_TC_MATCH_TIMER))
        {
            timer->set_blink(false);
            timer->set_text_color(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
            timer->set_blink_color(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        }
        m_cards_hud.open();
        // Side 0 is the user's own team. When it is not known, each of the three reserve slots is
        // set as empty.
        c_fb_team* own = side_team(0);
        for (int i = 0; i < 3; ++i)
        {
            // The picture is named after the player card: card id 57 loads 57.tga from the full
            // cards folder. A slot without a reserve keeps its old picture but is marked as not
            // available through set_reserve.
            c_fb_player* reserve = own ? own->get_reserve(i) : nullptr;
            if (reserve)
                if (c_ctrl_image* button = dynamic_cast<c_ctrl_image*>(control(HUD_FIRST_RESERVE_BUTTON + i)))
                    set_image(button, QNVString::Format("Data\\Menus\\cards\\full\\%d.tga", reserve->get_player_card_id()));
            set_reserve(i, reserve != nullptr);
        }
        // Finals and competition matches offer no quit button. on_click tests the same two flags
        // again, so hiding the button is not the only barrier.
        const bool flagged = m_match && (m_match->finals || m_match->competition);
        control(HUD_QUIT_BUTTON)->set_visible(!flagged);
        reset_commentary();
    }
    // Runs even when the HUD is not initialised; only the block above is skipped then.
    c_ctrl_window::open();
}

void c_game_menu_hud::close(bool animate)
{
    c_ctrl_window::close(animate);
    release_card_keys();
    m_cards_hud.close();
    reset_commentary();
}

// Null when the control is missing or is not a text, so callers have to test the result.
c_ctrl_text* c_game_menu_hud::text(int id) const
{
    return dynamic_cast<c_ctrl_text*>(control(id));
}

c_ctrl_image* c_game_menu_hud::image(int id) const
{
    return dynamic_cast<c_ctrl_image*>(control(id));
}

// A null target is ignored before the texture is loaded, so the overload with an id can pass on
// whatever image() finds.
void c_game_menu_hud::set_image(c_ctrl_image* target, const QNVString& file)
{
    if (target)
        target->set_texture(load_texture(file), 0, 0, -1, -1);
}

void c_game_menu_hud::set_image(int id, const QNVString& file)
{
    set_image(image(id), file);
}

QNVString c_game_menu_hud::ingame_text(const char* key)
{
    return get_text("ingame_text", key);
}

// Turns a side as the user sees it into a team of the match: 0 is his own, 1 the opponent. If the
// user has team 1, side 1 gives (1 + 1) % 2 = 0. A negative user team means there is none yet;
// update then hides the HUD.
c_fb_team* c_game_menu_hud::side_team(int side)
{
    if (!m_match || !m_owner)
        return nullptr;
    const int own = m_owner->hud_user_team();
    if (own < 0)
        return nullptr;
    return m_match->get_team((own + side) % 2);
}

// Negative ids stand for no player and are turned away before the match is asked.
c_fb_player* c_game_menu_hud::player_by_id(int id)
{
    return m_match && id >= 0 ? m_match->get_player(id) : nullptr;
}

// The twelve card actions have consecutive ids from IA_FIRST_CARD_KEY on. Without an input manager
// the slots are emptied, so no old action stays referenced.
void c_game_menu_hud::fetch_card_keys()
{
    c_game_input_manager* input = m_owner ? m_owner->hud_input() : nullptr;
    for (int i = 0; i < 12; ++i)
        m_card_keys[i] = input ? input->get_action(IA_FIRST_CARD_KEY + i) : CAppRCPtr<c_game_input_action>();
}

void c_game_menu_hud::release_card_keys()
{
    for (CAppRCPtr<c_game_input_action>& key : m_card_keys)
        key = CAppRCPtr<c_game_input_action>();
}

void c_game_menu_hud::show_groups(bool show)
{
    for (int id : {HUD_GRP_STATS, HUD_GRP_CARDS, HUD_GRP_COACH_CARDS, HUD_GRP_MEDIC_CARDS})
        control(id)->set_visible(show);
}

// Uses m_now instead of asking for the time, so update has to store the time before it calls this.
// m_last_state stays as it was.
void c_game_menu_hud::hide_all()
{
    if (!is_initialized())
        return;
    for (int id : {HUD_IMG_GAMESTATE_MSG, HUD_TC_MATCH_STATE, HUD_TC_EXTRA_TIME, HUD_TC_MATCH_HALF})
        control(id)->set_visible(false);
    show_groups(false);
    show_timer(false);
    show_teams(m_now, false);
    show_halves(m_now, false);
    show_state(m_now, false);
    show_penalty_marks(false);
    show_turn_boxes(false);
    hide_markers();
    show_offence_card(false, 0);
    show_end_result(m_now, false);
    show_action_player(false);
}

// With show set this is a toggle: a visible panel is hidden, a hidden one shown unless the
// substitution window is open. Without show it only hides. A repeat within 0.1 seconds is ignored,
// so one press seen in two updates does not flip the panel back: after a change at 12.00 a call at
// 12.05 does nothing, one at 12.20 works. A m_toggle_time of 0 means not used yet, and a time
// before the stored one passes.
void c_game_menu_hud::show_toggle_panel(float t, bool show)
{
    c_control* panel = control(HUD_TOGGLE_PANEL);
    if (!panel || (m_toggle_time > 0.0f && t >= m_toggle_time && t - m_toggle_time < 0.1f))
        return;
    m_toggle_time = t;
    const bool shown = show && !panel->is_visible() && !m_substitution_open;
    panel->set_visible(shown);
    // The panel and the substitution window are not shown together. Hiding the panel instead asks
    // for a refresh, so that run_state treats the current state as newly entered.
    if (shown)
        show_substitution(t, false);
    else
        m_force_refresh = true;
}

void c_game_menu_hud::overlay_keys()
{
    c_game_input_manager* input = m_owner->hud_input();
    if (!input)
        return;
    CAppRCPtr<c_game_input_action> mode = input->get_action(IA_MARKER_MODE);
    // Steps through the four marker modes 0 to 3 and returns from 3 to 0.
    if (mode && mode->is_pressed())
        m_marker_mode = (m_marker_mode + 1) % 4;
    CAppRCPtr<c_game_input_action> panel = input->get_action(IA_PLAYER_PANEL);
    if (panel && panel->is_pressed())
        m_panel_hidden = m_panel_hidden ? 0 : 1;
}

// The order is part of the behaviour: the time is stored first because helpers such as hide_all
// read m_now, the keys are handled before the state is run so that their changes show in the same
// update, and the state is remembered last.
void c_game_menu_hud::update(int elapsed_ms)
{
    if (!is_initialized() || !m_owner || !m_match)
        return;
    if (!m_owner->hud_clock_ready())
        error_msg("clock was not initialized!");
    const float t = m_owner->hud_time();
    m_now = t;
    const int s = m_match->get_state_at(t);
    // Without both teams or a running state there is nothing to show. Returning here also protects
    // the code below, which uses get_team(0) and get_team(1) without a test.
    if (!side_team(0) || !side_team(1) || s == 0)
    {
        hide_all();
        return;
    }
    const int owner = m_match->ball().get_owner_at(t);
    if (owner != m_last_ball_owner)
    {
        const c_fb_player* keeper0 = m_match->get_team(0)->get_player(0);
        const c_fb_player* keeper1 = m_match->get_team(1)->get_player(0);
        // The footballer at index 0 of each team is taken as the keeper. His possession is neither
        // counted nor remembered: if player 5 passes back to the keeper and gets the ball again,
        // m_last_ball_owner is still 5 and no new gain is counted.
        const bool keeper = (keeper0 && keeper0->get_id() == owner) || (keeper1 && keeper1->get_id() == owner);
        if (!keeper)
        {
            count_ball_gain(owner);
            m_last_ball_owner = owner;
        }
    }
    c_game_input_manager* input = m_owner->hud_input();
    CAppRCPtr<c_game_input_action> toggle = input ? input->get_action(IA_HUD_TOGGLE) : CAppRCPtr<c_game_input_action>();
    substitution_keys(t);
    // Once the match has ended the panel key does nothing, in line with the toggle button in
    // on_click.
    if (toggle && toggle->is_pressed() && s != MATCH_STATE_END_MATCH && s != MATCH_STATE_FINISHED)
        show_toggle_panel(t, true);
    c_ctrl_window::update(elapsed_ms);
    update_clock(t);
    overlay_keys();
    // A refresh asked for by the keys above takes effect in this same update. The flag is cleared
    // before run_state, so a request raised while the state runs is kept for the next update.
    const bool entering = s != m_last_state || m_force_refresh;
    m_force_refresh = false;
    run_state(t, s, entering);
    observe_card_events(t);
    m_cards_hud.update(t);
    // Stored only now, so the steps above still find the previous state in m_last_state.
    m_last_state = s;
}

// Clicks arrive outside update, so the time and the match state are asked for anew instead of
// taken from m_now and m_last_state.
void c_game_menu_hud::on_click(c_control* clicked)
{
    if (!m_owner || !m_match || !clicked)
    {
        if (!m_owner)
            error_msg(" %s(%d) : error : state ptr == NULL\n", __FILE__, __LINE__);
        return;
    }
    const float t = m_owner->hud_time();
    const int s = m_match->get_state_at(t);
    const bool over = s == MATCH_STATE_END_MATCH || s == MATCH_STATE_FINISHED;
    // While the bot plays, the toggle, quit and substitution buttons are ignored. Cards, reserves
    // and field boxes are not blocked here, as the bot works through the same mouse events as a
    // user.
    const bool bot = m_owner->hud_bot_plays();
    // Rows of equal buttons have consecutive ids, and the distance from the first one is the slot:
    // HUD_FIRST_MOVE_BUTTON + 2 plays move card 2. The range lengths here must match the number of
    // buttons in the layout.
    const int id = clicked->get_id();
    if (id == HUD_TOGGLE_BUTTON)
    {
        if (!over && !bot)
            show_toggle_panel(t, true);
    }
    else if (id == HUD_QUIT_BUTTON)
    {
        // hud_ask_quit stands last because it acts: it is called only when quitting is allowed at
        // all. The other windows are closed only if it reports success.
        if (!over && !bot && !m_match->finals && !m_match->competition && m_owner->hud_ask_quit())
        {
            show_substitution(t, false);
            show_toggle_panel(t, false);
        }
    }
    else if (id >= HUD_FIRST_MOVE_BUTTON && id < HUD_FIRST_MOVE_BUTTON + 5)
        play_move_card(t, id - HUD_FIRST_MOVE_BUTTON);
    else if (id >= HUD_FIRST_COACH_BUTTON && id < HUD_FIRST_COACH_BUTTON + 3)
        play_team_card(t, id - HUD_FIRST_COACH_BUTTON, 1);
    else if (id >= HUD_FIRST_MEDIC_BUTTON && id < HUD_FIRST_MEDIC_BUTTON + 3)
        play_team_card(t, id - HUD_FIRST_MEDIC_BUTTON, 2);
    else if (id == HUD_CHANGE_CLOSE)
        show_substitution(t, false);
    else if (id >= HUD_FIRST_RESERVE_BUTTON && id < HUD_FIRST_RESERVE_BUTTON + 3)
        substitute(t, id - HUD_FIRST_RESERVE_BUTTON);
    else if (id >= HUD_FIRST_FIELD_BOX && id < HUD_FIRST_FIELD_BOX + 11)
        choose_field_player(t, id - HUD_FIRST_FIELD_BOX);
    else if (id == HUD_WISSEL_CLICK || id == HUD_WISSEL_BTN)
    {
        // Opens the substitution for the footballer the user steers at the moment; m_steered may
        // be null, for instance right after open.
        if (!bot)
            open_substitution(t, m_steered);
    }
}
