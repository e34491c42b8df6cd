// Trades in a trade lobby: a request (900 -> 902, 901 to the partner), the partner's
// accept (910: both get 904 with the other's card lists and credits) or decline (920 ->
// 907), chat (930 -> 909), offers (940 -> 910 to the partner, both confirmations
// dropped), confirmations (950 -> 905 to the partner) and the exchange once both sides
// have confirmed the other's latest offer: both clubs change in one transaction, then
// 903 (its error) goes to both and the trade is over. 960 calls the exchange off (both
// confirmations dropped, 911 to both; the trade goes on); 920 from a trading side ends the
// trade (912 to the partner). Fees: each side pays the lobby's fixed fee plus its
// percentage of the buyback values of the cards it receives (README).
#include "tools/gameserver/game_transport.h"
#include "tools/gameserver/game_text.h"
#include "tools/gameserver/lobby_state.h"

#include <climits>
#include <vector>

namespace
{
const int trade_fixed_fee = 5;
const int trade_fee_percent = 10;
const char* const trade_kinds[] = {"player", "move", "bonus", "doc", "trainer",
                                   "coach",  "build", "sponsor", "fooddrinks", "fanshop"};
const size_t max_offer_cards = 64;

// An offer as read from its text: credits and the cards per trade kind.
struct trade_offer
{
    int trade_id = 0;
    int credits = 0;
    std::vector<std::pair<std::string, int>> cards; // kind, card id
};

bool read_offer(const std::string& aText, const game_card_tables& aCards, trade_offer& aOut)
{
    game_text text;
    if (!text.parse(aText))
        return false;
    aOut = trade_offer();
    aOut.trade_id = text.number("tradeid", -1);
    aOut.credits = text.number("credits", -1);
    if (aOut.trade_id < 0 || aOut.credits < 0)
        return false;
    for (const char* kind : trade_kinds)
    {
        const std::string list = text.get(kind);
        size_t at = 0;
        while (!list.empty() && at <= list.size())
        {
            const size_t end = std::min(list.find(',', at), list.size());
            const std::string piece = list.substr(at, end - at);
            const auto table = aCards.buyback.find(kind);
            if (piece.empty() || piece.size() > 5 || piece.find_first_not_of("0123456789") != std::string::npos ||
                table == aCards.buyback.end() || table->second.count(std::stoi(piece)) == 0 ||
                aOut.cards.size() >= max_offer_cards)
                return false;
            aOut.cards.emplace_back(kind, std::stoi(piece));
            at = end + 1;
        }
    }
    return true;
}

// The fee of the side receiving aOffer's cards, as the client computes it.
int fee_for(const trade_offer& aOffer, const game_card_tables& aCards)
{
    long long sum = 0;
    for (const auto& card : aOffer.cards)
        sum += aCards.buyback.at(card.first).at(card.second);
    const float share = static_cast<float>(sum) * static_cast<float>(trade_fee_percent) * 0.01f;
    return trade_fixed_fee + (share >= 2147483647.0f ? INT_MAX - trade_fixed_fee : static_cast<int>(share));
}

// Moves aOffer's cards and credits from aGiver to aTaker, who also pays aFee; false when
// the giver does not hold them or the taker cannot pay.
bool move_offer(club_record& aGiver, club_record& aTaker, const trade_offer& aOffer, int aFee)
{
    for (const auto& card : aOffer.cards)
    {
        const std::string key = game_card_tables::club_key(card.first);
        if (key.empty())
            return false;
        std::vector<int> giver = game_read_counts(aGiver[key]);
        std::vector<int> taker = game_read_counts(aTaker[key]);
        const size_t index = static_cast<size_t>(card.second - 1);
        if (index >= giver.size() || giver[index] <= 0)
            return false;
        --giver[index];
        if (taker.size() <= index)
            taker.resize(index + 1, 0);
        if (taker[index] >= 255)
            return false;
        ++taker[index];
        aGiver[key] = game_write_counts(giver);
        aTaker[key] = game_write_counts(taker);
    }
    const long long giver = std::atoll(aGiver["credits"].c_str()) - aOffer.credits;
    const long long taker = std::atoll(aTaker["credits"].c_str()) + aOffer.credits - aFee;
    if (giver < 0 || taker < 0 || taker > INT_MAX)
        return false;
    aGiver["credits"] = std::to_string(giver);
    aTaker["credits"] = std::to_string(taker);
    return true;
}

std::string card_lists(game_store& aStore, const std::string& aName)
{
    club_record club;
    aStore.club(aName, club);
    game_reply reply;
    for (const char* key : {"mcards", "bcards", "pcards", "dcards", "tcards", "ccards", "bdcards", "scards"})
        reply.add(key, club[key]);
    return reply.add("credits", club["credits"]).text();
}

std::string partner_of(lobby_state& aState, const std::string& aName)
{
    std::lock_guard<std::mutex> guard(aState.lock);
    const auto found = aState.trade_partner.find(aName);
    return found == aState.trade_partner.end() ? std::string() : found->second;
}

void end_trade(lobby_state& aState, const std::string& aFirst, const std::string& aSecond)
{
    std::lock_guard<std::mutex> guard(aState.lock);
    for (const std::string& name : {aFirst, aSecond})
    {
        aState.trade_partner.erase(name);
        aState.offer.erase(name);
        aState.confirmed.erase(name);
    }
}

void exchange(game_store& aStore, lobby_state& aState, const game_card_tables& aCards, const std::string& aFirst,
              const std::string& aSecond)
{
    trade_offer first;
    trade_offer second;
    std::string firstText;
    std::string secondText;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        firstText = aState.offer[aFirst];
        secondText = aState.offer[aSecond];
    }
    int outcome = game_store::refused;
    if (read_offer(firstText, aCards, first) && read_offer(secondText, aCards, second))
        outcome = aStore.change_two_clubs(aFirst, aSecond,
                                          [&](club_record& aA, club_record& aB)
                                          {
                                              return move_offer(aA, aB, first, fee_for(first, aCards)) &&
                                                     move_offer(aB, aA, second, fee_for(second, aCards));
                                          });
    game_log("trade lobby exchange " + aFirst + " and " + aSecond + " -> " + std::to_string(outcome));
    end_trade(aState, aFirst, aSecond);
    for (const std::string& name : {aFirst, aSecond})
    {
        const int connection = lobby_connection_of(aState, name);
        lobby_send_to(aState, connection, 903, game_error(outcome));
    }
}
} // namespace

bool lobby_trade_message(game_store& aStore, lobby_state& aState, const game_card_tables& aCards,
                         const peer_frame& aFrame, peer_steps& aOut)
{
    const std::string sender = lobby_name_of(aState, aFrame.connection);
    game_text text;
    const bool readable = text.parse(aFrame.body);
    aOut.clear();
    switch (aFrame.type)
    {
        case 900:
        {
            // The partner as it logged in here (the request may spell it in any case).
            const int target = lobby_connection_of(aState, text.get("name"));
            const std::string partner = lobby_name_of(aState, target);
            bool busy;
            {
                std::lock_guard<std::mutex> guard(aState.lock);
                busy = aState.trade_partner.count(partner) != 0 || aState.trade_partner.count(sender) != 0;
                if (!busy && target >= 0 && !game_same_name(partner, sender) && !sender.empty())
                    aState.trade_asker_of[partner] = sender;
            }
            if (!readable || sender.empty() || target < 0 || game_same_name(partner, sender) || busy)
            {
                aOut.push_back(peer_step::frame(902, game_error(game_store::unknown_name)));
                return true;
            }
            lobby_send_to(aState, target, 901, "name=" + sender + ";");
            aOut.push_back(peer_step::frame(902, game_error(0)));
            return true;
        }
        case 910:
        case 920:
        {
            std::string asker;
            {
                std::lock_guard<std::mutex> guard(aState.lock);
                const auto found = aState.trade_asker_of.find(sender);
                if (found != aState.trade_asker_of.end())
                {
                    asker = found->second;
                    aState.trade_asker_of.erase(found);
                    if (aFrame.type == 910)
                    {
                        aState.trade_partner[sender] = asker;
                        aState.trade_partner[asker] = sender;
                        aState.confirmed[sender] = aState.confirmed[asker] = -1;
                    }
                }
            }
            if (asker.empty())
            {
                // The leave notice of a side in a trade ends it for both.
                if (aFrame.type == 920)
                    lobby_trade_leave(aState, sender);
                return true;
            }
            if (aFrame.type == 920)
            {
                lobby_send_to(aState, lobby_connection_of(aState, asker), 907, "");
                return true;
            }
            lobby_send_to(aState, lobby_connection_of(aState, asker), 904, card_lists(aStore, sender));
            aOut.push_back(peer_step::frame(904, card_lists(aStore, asker)));
            return true;
        }
        case 930:
        {
            const std::string partner = partner_of(aState, sender);
            if (readable && !partner.empty() && game_text_is_plain(text.get("txt"), 200))
                lobby_send_to(aState, lobby_connection_of(aState, partner), 909,
                              game_reply().add("from", sender).add("txt", text.get("txt")).text());
            return true;
        }
        case 940:
        {
            const std::string partner = partner_of(aState, sender);
            trade_offer offer;
            if (partner.empty() || !read_offer(aFrame.body, aCards, offer))
                return true;
            {
                std::lock_guard<std::mutex> guard(aState.lock);
                aState.offer[sender] = aFrame.body;
                aState.confirmed[sender] = aState.confirmed[partner] = -1;
            }
            lobby_send_to(aState, lobby_connection_of(aState, partner), 910, aFrame.body);
            return true;
        }
        case 950:
        {
            const std::string partner = partner_of(aState, sender);
            const int id = text.number("tradeid", -1);
            if (partner.empty() || id < 0)
                return true;
            bool both;
            {
                std::lock_guard<std::mutex> guard(aState.lock);
                aState.confirmed[sender] = id;
                // Each side confirms the trade id of the other's latest offer.
                trade_offer mine;
                trade_offer theirs;
                const bool known = read_offer(aState.offer[sender], aCards, mine) &&
                                   read_offer(aState.offer[partner], aCards, theirs);
                both = known && aState.confirmed[sender] == theirs.trade_id &&
                       aState.confirmed[partner] == mine.trade_id;
            }
            lobby_send_to(aState, lobby_connection_of(aState, partner), 905, game_reply().add("tradeid", id).text());
            if (both)
                exchange(aStore, aState, aCards, sender, partner);
            return true;
        }
        case 960:
        {
            // The exchange is called off: both confirmations go, the trade goes on.
            const std::string partner = partner_of(aState, sender);
            if (partner.empty())
                return true;
            {
                std::lock_guard<std::mutex> guard(aState.lock);
                aState.confirmed[sender] = aState.confirmed[partner] = -1;
            }
            lobby_send_to(aState, lobby_connection_of(aState, partner), 911, "");
            aOut.push_back(peer_step::frame(911, ""));
            return true;
        }
        default: return false;
    }
}

void lobby_trade_leave(lobby_state& aState, const std::string& aName)
{
    const std::string partner = partner_of(aState, aName);
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        aState.trade_asker_of.erase(aName);
    }
    if (partner.empty())
        return;
    end_trade(aState, aName, partner);
    // The partner's trade has ended.
    lobby_send_to(aState, lobby_connection_of(aState, partner), 912, "");
}
