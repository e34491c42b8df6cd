// c_account_data: one football club as the game server describes it: the login texts,
// match statistics, rank and credits, tactic, building capacities, the owned, removed and
// in-use cards of every kind, the squad with its line-up, the staff and building slots,
// the tickets and the blocked names. Filled from server texts (key=value pairs separated
// by ";"); the login texts and the blocked names are kept in an account file (".sac").
#pragma once

#include "libs/gamedata/cards/c_card_count_list.h"
#include "libs/gamedata/club/c_squad.h"
#include "libs/gamedata/club/c_staff_slots.h"

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class BasicCardDef;
class QNVStream;
class SoccerDatabase;
class c_squad_player;
class c_xp_patch_list;

// Names the user has blocked: sorted, case ignored, keys only.
class c_blocked_list : public QNVStringList
{
public:
    c_blocked_list();
    bool contains(const QNVString& name) const;
    bool add(const QNVString& name);
    void remove(const QNVString& name);
    bool write(QNVStream* stream) const;
    bool read(QNVStream* stream);
};

// The saved account names grouped by world: key = world name, value = owned QNVStringList.
class c_saved_account_list : public QNVStringList
{
public:
    c_saved_account_list();
    ~c_saved_account_list() override;
    // Groups the loadable ".sac" files of "Data\Accounts" below the program folder (or
    // below the given folder).
    void scan(const QNVString& program_folder = QNVString());
    QNVStringList* find_group(const QNVString& world) const;
    int count_group(const QNVString& world) const;
    void Clear() override;
    void Delete(int index) override;
};

class c_account_data
{
public:
    // Card list kinds, the club's order.
    enum ClubKind
    {
        kPlayer = 0,
        kBonus,
        kMove,
        kDoctor,
        kTrainer,
        kCoach,
        kBuilding,
        kSponsor,
        kFoodDrinks,
        kFanshop,
        kKinds
    };
    static const int kListCount = 2 * kKinds + 1;
    static const int kRemoved = kKinds; // removed list of kind k: kRemoved + k
    static const int kBuildingsInUse = 2 * kKinds;

    c_account_data();
    ~c_account_data();
    c_account_data(const c_account_data&) = delete;
    c_account_data& operator=(const c_account_data&) = delete;

    void set_database(SoccerDatabase* database) { m_database = database; }
    SoccerDatabase* database() const { return m_database; }
    void reset();

    // Server texts.
    // The log-in reply; false with an empty squad for a bad player entry or a player id
    // named twice.
    bool parse_account_reply(const QNVString& text);
    bool update_rank_scores(const QNVString& text);
    bool update_credits(const QNVString& text);
    bool update_card_lists(const QNVString& text);
    bool update_account_result(const QNVString& text, int lobby_kind, int prize_type, int prize_value,
                               const QNVString& ticket_name);

    int ticket_count(const QNVString& name) const;
    void add_tickets(const QNVString& name, int n);
    bool lacks_competition_score() const { return cscore < ncscore; }
    void spend_credits(int n);
    c_squad_player* get_lineup_player(int position) const { return lineup.player_at(position); }

    // The account file.
    bool read_sac(QNVStream* stream);
    bool write_sac(QNVStream* stream) const;
    // The file part read from bytes held in memory.
    bool read_sac_buffer(const void* bytes, int length);
    bool load_sac_file(const QNVString& path);
    bool save_sac_file(const QNVString& path) const;
    bool path_for_account(const QNVString& name, QNVString* out_path) const;
    bool load_account(const QNVString& name);
    // Makes "Data\Accounts" when it is missing; a failed save is logged.
    bool save_account(const QNVString& name) const;
    // The folder the account files live below; the program's folder while empty.
    void set_program_folder(const QNVString& folder) { m_program_folder = folder; }

    // Cards (one adder per kind; IDs are per kind).
    bool add_card(int kind, int card_id);
    bool can_add_card(int kind, int card_id) const;
    bool remove_card(int kind, int card_id);
    bool add_player_card(int id) { return add_card(kPlayer, id); }
    bool can_add_player_card(int id) const { return can_add_card(kPlayer, id); }
    bool add_bonus_card(int id) { return add_card(kBonus, id); }
    bool add_move_card(int id) { return add_card(kMove, id); }
    bool add_doctor_card(int id) { return add_card(kDoctor, id); }
    bool add_trainer_card(int id) { return add_card(kTrainer, id); }
    bool add_coach_card(int id) { return add_card(kCoach, id); }
    bool add_build_card(int id) { return add_card(kBuilding, id); }
    bool add_sponsor_card(int id) { return add_card(kSponsor, id); }
    bool add_fooddrinks_card(int id) { return add_card(kFoodDrinks, id); }
    bool add_fanshop_card(int id) { return add_card(kFanshop, id); }
    bool remove_player_card(int id) { return remove_card(kPlayer, id); }
    bool remove_bonus_card(int id) { return remove_card(kBonus, id); }
    bool remove_move_card(int id) { return remove_card(kMove, id); }
    bool remove_doctor_card(int id) { return remove_card(kDoctor, id); }
    bool remove_trainer_card(int id) { return remove_card(kTrainer, id); }
    bool remove_coach_card(int id) { return remove_card(kCoach, id); }
    bool remove_sponsor_card(int id) { return remove_card(kSponsor, id); }
    // The card of a club kind, or none.
    const BasicCardDef* club_card(int kind, int card_id) const;

    // Slot queries; the pair lists get the card definitions and, in parallel, the owned counts.
    bool has_bonus_card_for_slot(const c_squad_player* player, int n) const;
    bool has_attack_move_for_slot(const c_squad_player* player, int n) const;
    bool has_defense_move_for_slot(const c_squad_player* player, int n) const;
    bool collect_bonus_cards_for_slot(const c_squad_player* player, int n, QNVList* cards,
                                      QNVList* counts) const;
    bool collect_attack_moves_for_slot(const c_squad_player* player, int n, QNVList* cards,
                                       QNVList* counts) const;
    bool collect_defense_moves_for_slot(const c_squad_player* player, int n, QNVList* cards,
                                        QNVList* counts) const;
    bool collect_player_card(const c_squad_player* player, QNVList* cards, QNVList* counts) const;
    bool owns_player_card_of(const c_squad_player* player) const;
    bool has_usable_bonus_card(const c_squad_player* player) const;
    bool has_usable_move_card(const c_squad_player* player) const;

    bool collect_free_player_cards(QNVList* cards, QNVList* counts) const;
    bool collect_free_doctor_cards(QNVList* cards, QNVList* counts) const;
    bool collect_free_trainer_cards(QNVList* cards, QNVList* counts) const;
    bool collect_free_coach_cards(QNVList* cards, QNVList* counts) const;
    bool collect_free_sponsor_cards(QNVList* cards, QNVList* counts) const;
    bool collect_build_cards_for_slot(QNVList* cards, QNVList* counts, const QNVString& slot) const;

    int get_player_slots_ep() const;
    int get_coach_slots_ep() const;
    int get_doctor_slots_ep() const;
    int get_trainer_slots_ep() const;
    int get_fooddrinks_slots_ep() const;
    int get_fanshop_slots_ep() const;
    int get_tribune_w_ep() const;
    int get_tribune_o_ep() const;
    int get_tribune_n_ep() const;
    int get_tribune_z_ep() const;
    int get_tribunes_ep() const;
    int get_sponsors_ep() const;
    int get_total_ep() const;

    int count_doctor_uses() const;
    int count_trainer_uses() const;
    c_doctor_item* pick_doctor_item() const;
    c_trainer_item* pick_trainer_item() const;
    bool can_use_doctor(const c_squad_player* player) const;
    bool can_use_trainer(const c_squad_player* player) const;
    bool can_use_xp_patch(const c_squad_player* player) const;
    bool use_doctor_item(c_squad_player* player, c_doctor_item* item);
    bool use_trainer_item(c_squad_player* player, c_trainer_item* item);
    bool use_xp_patch_item(c_squad_player* player, c_trainer_item* item);
    bool list_item_options(const c_squad_player* player, c_xp_patch_list* options) const;

    // Members in declaration order.
    unsigned char file_flag;
    QNVString account_name;
    QNVString email;
    QNVString password;
    QNVString world_name;
    int gmwon;
    int gmdraw;
    int gmlost;
    int tmwon;
    int tmscore;
    int tscore;
    int ntscore;
    int gmscore;
    int cpwon;
    int cpscore;
    int cscore;
    int ncscore;
    int rank;
    int credits;
    int shirt;
    int maflag;
    int ecrdcnt;
    QNVString tactic;
    QNVString ban_date;
    QNVString ban_reason;
    unsigned char lobby_status_flag;
    unsigned char refuse_challenges;
    int team_side;
    unsigned char new_league_notice;
    unsigned char new_star_notice;
    unsigned char new_elite_notice;
    int score_gained;
    int won_gained;
    int lost_gained;
    int drawn_gained;
    int credits_gained;
    int score_at_full;
    int won_at_full;
    int lost_at_full;
    int drawn_at_full;
    int credits_at_full;
    int pmax;
    int cmax;
    int dmax;
    int tmax;
    int fdmax;
    int fmax;
    int wtrib;
    int otrib;
    int ntrib;
    int ztrib;
    c_team_lineup lineup;
    c_card_count_list cards[kListCount];
    c_squad squad;
    c_coach_slots coaches;
    c_trainer_list trainers;
    c_doctor_list doctors;
    c_card_slots fooddrinks;
    c_card_slots fanshops;
    c_card_slots sponsors;
    QNVStringList tickets; // value: the count
    c_blocked_list blocked;

private:
    bool read_card_counts(const QNVStringList& lines, const char* key, int list, int kind);
    bool collect_for_slot(int query, const c_squad_player* player, int n, QNVList* cards,
                          QNVList* counts) const;
    int building_ep(const char* building, int capacity) const;

    SoccerDatabase* m_database;
    QNVString m_program_folder;
};
