/*
 * Builds the reply to a ranking request: either a page of ranked clubs or the players of one club.
 * The clubs come from the store as a copy, lose the names that cannot be sent, are sorted, and are
 * then searched for the asked name before the request's type picks the branch. Sorting and output
 * read figures through the same helper, so a missing one counts as 0 in both. Nothing is kept
 * between requests.
 */
#include "tools/gameserver/friends_ranking.h"

#include <algorithm>
#include <cctype>

namespace
{
// The eleven figures of a club entry: rank first, the two bars last.
const char* const club_figures[11] = {"rank",  "gmwon", "gmdraw", "gmlost", "gmscore", "tmwon",
                                      "tscore", "cpwon", "cscore", "tmscore", "cpscore"};

int figure(const club_record& aClub, const char* aKey)
{
    // A throwaway game_text lends its number reading to the stored value, with 0 as the fallback,
    // the same result as for a key the record lacks.
    game_text one;
    const auto found = aClub.find(aKey);
    if (found == aClub.end())
        return 0;
    one.values[aKey] = found->second;
    return one.number(aKey, 0);
}

bool same_name(const std::string& aFirst, const std::string& aSecond)
{
    // The sizes are compared first because this form of std::equal reads as many characters from
    // aSecond as aFirst has. The lambda takes unsigned char since std::tolower is undefined for
    // other negative values than EOF.
    return aFirst.size() == aSecond.size() &&
           std::equal(aFirst.begin(), aFirst.end(), aSecond.begin(),
                      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}

std::string club_entry(const std::pair<std::string, club_record>& aClub)
{
    std::string entry = aClub.first;
    // A missing figure still takes its place, so positions stay fixed: "Reds" with only rank 3 and
    // gmwon 2 gives "Reds:3:2" and then nine times ":0".
    for (const char* key : club_figures)
        entry += ":" + std::to_string(figure(aClub.second, key));
    return entry;
}

// The players of a club: "club:rank:card:name:0" each; the card and name come from the
// squad's entries (fields 4 and 2).
std::string player_page(const std::pair<std::string, club_record>& aClub)
{
    const auto players = aClub.second.find("players");
    if (players == aClub.second.end())
        return std::string();
    const std::string rank = std::to_string(figure(aClub.second, "rank"));
    std::string page;
    size_t at = 0;
    const std::string& list = players->second;
    while (at < list.size())
    {
        size_t end = list.find(',', at);
        if (end == std::string::npos)
            end = list.size();
        std::vector<std::string> fields;
        size_t from = at;
        // With <= an empty last field still counts: in "7:Bo:x:" the scan reaches from == end and
        // adds "" as the fourth field.
        while (from <= end && fields.size() < 5)
        {
            size_t colon = list.find(':', from);
            if (colon == std::string::npos || colon > end)
                colon = end;
            fields.push_back(list.substr(from, colon - from));
            from = colon + 1;
        }
        at = end + 1;
        // A bad entry is skipped alone and the others still make the page. "7:Bo:x:12" in club
        // "Reds" of rank 3 becomes "Reds:3:12:Bo:0".
        if (fields.size() < 4 || !game_text_is_plain(fields[1], 40) ||
            fields[3].find_first_not_of("0123456789") != std::string::npos || fields[3].empty())
            continue;
        page += (page.empty() ? "" : ",") + aClub.first + ":" + rank + ":" + fields[3] + ":" + fields[1] + ":0";
    }
    return page;
}

std::string failed(const std::string& aEcho, int aCode)
{
    return game_reply().add("echo", aEcho).add("error", aCode).text();
}
} // namespace

std::string ranking_reply(ranking_clubs aClubs, const game_text& aRequest)
{
    // Only a number goes back: the client reads it as one.
    const std::string echo = std::to_string(aRequest.number("echo", -1));
    // Names that would break the page's fields are left out.
    aClubs.erase(std::remove_if(aClubs.begin(), aClubs.end(),
                                [](const std::pair<std::string, club_record>& aClub)
                                { return aClub.first.empty() || !game_text_is_plain(aClub.first, 20); }),
                 aClubs.end());
    // The larger rank figure comes first, so clubs without one (0) fall behind those with a
    // positive one.
    std::stable_sort(aClubs.begin(), aClubs.end(),
                     [](const std::pair<std::string, club_record>& a, const std::pair<std::string, club_record>& b)
                     {
                         const int ra = figure(a.second, "rank");
                         const int rb = figure(b.second, "rank");
                         if (ra != rb)
                             return ra > rb;
                         const int wa = figure(a.second, "gmwon");
                         const int wb = figure(b.second, "gmwon");
                         if (wa != wb)
                             return wa > wb;
                         return a.first < b.first;
                     });
    const std::string name = aRequest.get("name");
    // Must come after the sort: the distance of this iterator from begin() is used below as the
    // club's place.
    const auto named = std::find_if(aClubs.begin(), aClubs.end(),
                                    [&name](const std::pair<std::string, club_record>& aClub)
                                    { return same_name(aClub.first, name); });
    const int type = aRequest.number("type", -1);
    if (type == 1)
    {
        if (named == aClubs.end())
            return failed(echo, game_store::unknown_name);
        const std::string page = player_page(*named);
        if (page.empty())
            return failed(echo, game_store::unknown_name);
        return game_reply().add("echo", echo).add("error", 0).add("top", 0).add("page", page).text();
    }
    if (type != 0)
        return failed(echo, game_store::bad_request);
    long first = 0;
    if (aRequest.has("name"))
    {
        if (named == aClubs.end())
            return failed(echo, game_store::unknown_name);
        first = static_cast<long>(named - aClubs.begin()) - ranking_page_size / 2;
    }
    else
    {
        const int tens = aRequest.number("rank", -1);
        // The upper bound keeps ten times the value, at most 1000000000, inside a 32-bit long.
        if (tens < 0 || tens > 100000000)
            return failed(echo, game_store::bad_request);
        first = static_cast<long>(tens) * 10;
        if (first >= static_cast<long>(aClubs.size()))
            return failed(echo, game_store::unknown_name);
    }
    // Keeps the page full where there are enough clubs. With 30 clubs, a name at index 12 gives 7,
    // index 2 gives -3 and so 0, and index 28 gives 23 and so 20. With fewer than ten clubs the
    // inner limit is negative and std::max makes it 0.
    first = std::max(0L, std::min(first, static_cast<long>(aClubs.size()) - ranking_page_size));
    std::string page;
    for (long i = first; i < static_cast<long>(aClubs.size()) && i < first + ranking_page_size; ++i)
        page += (page.empty() ? "" : ",") + club_entry(aClubs[static_cast<size_t>(i)]);
    if (page.empty())
        return failed(echo, game_store::unknown_name);
    return game_reply().add("echo", echo).add("error", 0).add("top", static_cast<int>(first)).add("page", page).text();
}

std::string friends_search(game_store& aStore, const game_text& aRequest)
{
    return ranking_reply(aStore.all_clubs(), aRequest);
}
