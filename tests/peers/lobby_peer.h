#pragma once

// The lobby role of the scripted test server (see peer_server.h): it answers the log-in
// sequence of one lobby kind and relays challenges, trades and chat between the clients
// that logged in.
//
//     lobby_peer lobby(lobby_peer::trade);
//     lobby.add_club({"Me", 12, 0, "<full club text>", "pcards=...;credits=...;"});
//     peer_server server(lobby.script());
//     lobby.attach(&server);
//     server.start_in_range(...);
//
// Log-in: request 0 (scrambled "name=") gets reply 1 with the login values, 100 gets 101
// with the player list of every club added, then 110/111 (free play), 120/121 then
// 110/111 (tournament), 130/131 then 110/111 (competition) or 970/913 (trade). Any reply
// text can be replaced before the server starts (set_reply).
//
// Relay, between the connections by the names they logged in with:
//   500 name=X          -> 501 to the sender, 510 name=<sender> to X
//   510 (from X)        -> 520 to X's challenger
//   520 name=A;...      -> 530 team=1 and X's club text to A, team=2 and A's to X
//   900 name=X          -> 902 to the sender, 901 name=<sender> to X
//   910 (from X)        -> 904 with the partner's card text to both
//   920                 -> 907 to the partner
//   930 txt=..          -> 909 from=<sender>;txt=.. to the partner
//   940 <offer>         -> 910 <offer> to the partner
//   950 tradeid=n       -> 905 tradeid=n to the partner; once both confirmed, 903 and
//                          911 to both
//   200 <line>          -> 200 <line> to every other client
//   10                  -> 11 error=0

#include "tests/peers/peer_server.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class lobby_peer
{
public:
    enum kind_t
    {
        free_play = 0,
        tournament = 1,
        competition = 2,
        trade = 3
    };
    struct club
    {
        std::string name;
        int rank = 0;
        int exclusive_cards = 0;
        std::string club_text; // what 530 carries (a whole club)
        std::string card_text; // what 904 carries (card lists and credits)
    };

    explicit lobby_peer(kind_t aKind);

    void add_club(const club& aClub);
    // The text of a reply of the log-in sequence (1, 101, 111, 121, 131, 913 or 11).
    void set_reply(int aType, const std::string& aText);
    // Frames of this type get no answer at all.
    void ignore(int aType) { mIgnored.push_back(aType); }
    // The script to construct the server with; the server must then be attached.
    peer_script script();
    void attach(peer_server* aServer) { mServer = aServer; }

    // The connection a club logged in on (-1 when none).
    int connection_of(const std::string& aName);
    kind_t kind() const { return mKind; }

private:
    peer_steps reply(int aType);
    peer_steps on_login(const peer_frame& aFrame);
    peer_steps on_challenge(const peer_frame& aFrame);
    peer_steps on_decline(const peer_frame& aFrame);
    peer_steps on_answer(const peer_frame& aFrame);
    peer_steps on_trade_request(const peer_frame& aFrame);
    peer_steps on_trade_accept(const peer_frame& aFrame);
    peer_steps on_trade_decline(const peer_frame& aFrame);
    peer_steps on_trade_chat(const peer_frame& aFrame);
    peer_steps on_trade_offer(const peer_frame& aFrame);
    peer_steps on_trade_confirm(const peer_frame& aFrame);
    peer_steps on_chat(const peer_frame& aFrame);

    std::string name_of(int aConnection);
    std::string partner_of(const std::string& aName);
    // The partner of aName, forgotten afterwards ("" when none).
    std::string take_partner(const std::string& aName);
    const club* find_club(const std::string& aName) const;
    void send_to(const std::string& aName, int aType, const std::string& aText);

    kind_t mKind;
    std::vector<club> mClubs;
    std::map<int, std::string> mReplies;
    std::vector<int> mIgnored;
    peer_server* mServer = nullptr;
    std::mutex mLock;
    std::map<int, std::string> mNames;           // connection -> club name
    std::map<std::string, std::string> mPartner; // challenged or trade partner -> the other
    std::map<std::string, bool> mConfirmed;
};
