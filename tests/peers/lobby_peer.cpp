/*
 * Plays a lobby server for several connected clients at once, passing challenges, chat and trades
 * between them. script() ties request numbers to fixed replies or to handlers; what a handler
 * returns answers the sender, while send_to pushes messages to other clients by name. Log-in must
 * come first, since it fills mNames, through which later requests find their sender. mPartner
 * links the two sides of a challenge or trade and mConfirmed holds the trade confirmations. mLock
 * guards these three maps, but not mClubs or mReplies, which should be set up before clients
 * connect.
 */
#include "tests/peers/lobby_peer.h"

namespace
{
// The value of aKey in a server text ("" when missing).
std::string value_of(const std::string& aText, const std::string& aKey)
{
    const std::string needle = aKey + "=";
    size_t at = 0;
    while (at < aText.size())
    {
        // Compared only at the start of a field, so a key inside a longer one is not taken. For
        // "rename=A;name=B;" and "name", position 0 fails, the search moves to 9, and "B" is
        // returned. A last value without a semicolon runs to the end.
        if (aText.compare(at, needle.size(), needle) == 0)
        {
            const size_t from = at + needle.size();
            const size_t end = aText.find(';', from);
            return aText.substr(from, end == std::string::npos ? std::string::npos : end - from);
        }
        const size_t next = aText.find(';', at);
        if (next == std::string::npos)
            break;
        at = next + 1;
    }
    return std::string();
}
} // namespace

lobby_peer::lobby_peer(kind_t aKind)
    : mKind(aKind)
{
    // Type 101 gets no entry here, so reply() builds it from the clubs until set_reply stores a
    // text for it.
    mReplies[1] = "error=0;pricetype=2;price=100;pprc=10;pfix=5;credits=1500;";
    mReplies[111] = "error=0;list=;";
    mReplies[121] = "error=0;round=1;time=30;winners=Old;list=1:Me:::0:Bob:::0::0;";
    mReplies[131] = "error=0;time=50;starting=0;winners=Old;list=Me:1:0:0:1,Bob:0:1:0:2;";
    mReplies[913] = "error=0;list=;";
    mReplies[11] = "error=0;rank=1;";
}

void lobby_peer::add_club(const club& aClub)
{
    mClubs.push_back(aClub);
}

void lobby_peer::set_reply(int aType, const std::string& aText)
{
    mReplies[aType] = aText;
}

// aType is the number of the reply, not of the request.
peer_steps lobby_peer::reply(int aType)
{
    if (aType == 101 && mReplies.find(101) == mReplies.end())
    {
        std::string list;
        // Clubs Me (rank 3, 2 exclusive cards) and Bob (rank 5, none) give
        // "Me:3:0:0:1:2,Bob:5:0:0:1:0". The comma goes before each club but the first.
        for (const club& c : mClubs)
            list += (list.empty() ? "" : ",") + c.name + ":" + std::to_string(c.rank) +
                    ":0:0:1:" + std::to_string(c.exclusive_cards);
        return {peer_step::frame(101, "error=0;list=" + list + ";")};
    }
    // A type without a stored text is answered with an empty one, which the lookup also adds to
    // the table.
    return {peer_step::frame(aType, mReplies[aType])};
}

peer_script lobby_peer::script()
{
    peer_script s;
    for (int type : mIgnored)
        s.on(type, {});
    // Wraps a member function as a script handler. Like the lambdas below, it captures this, so
    // the lobby must outlive the script and whatever runs it.
    const auto call = [this](peer_steps (lobby_peer::*aHandler)(const peer_frame&))
    { return [this, aHandler](const peer_frame& aFrame) { return (this->*aHandler)(aFrame); }; };
    s.on_call(0, call(&lobby_peer::on_login));
    s.on_call(100, [this](const peer_frame&) { return reply(101); });
    s.on_call(110, [this](const peer_frame&) { return reply(111); });
    s.on_call(120, [this](const peer_frame&) { return reply(121); });
    s.on_call(130, [this](const peer_frame&) { return reply(131); });
    // Most fixed replies use the request's number plus one, but 970 is answered with 913.
    s.on_call(970, [this](const peer_frame&) { return reply(913); });
    s.on_call(10, [this](const peer_frame&) { return reply(11); });
    s.on_call(200, call(&lobby_peer::on_chat));
    s.on_call(500, call(&lobby_peer::on_challenge));
    s.on_call(510, call(&lobby_peer::on_decline));
    s.on_call(520, call(&lobby_peer::on_answer));
    s.on_call(900, call(&lobby_peer::on_trade_request));
    s.on_call(910, call(&lobby_peer::on_trade_accept));
    s.on_call(920, call(&lobby_peer::on_trade_decline));
    s.on_call(930, call(&lobby_peer::on_trade_chat));
    s.on_call(940, call(&lobby_peer::on_trade_offer));
    s.on_call(950, call(&lobby_peer::on_trade_confirm));
    s.otherwise({});
    return s;
}

int lobby_peer::connection_of(const std::string& aName)
{
    std::lock_guard<std::mutex> guard(mLock);
    for (const auto& entry : mNames)
        if (entry.second == aName)
            return entry.first;
    return -1;
}

std::string lobby_peer::name_of(int aConnection)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mNames.find(aConnection);
    return found == mNames.end() ? std::string() : found->second;
}

// The pointer leads into mClubs, so adding a club may invalidate it.
const lobby_peer::club* lobby_peer::find_club(const std::string& aName) const
{
    for (const club& c : mClubs)
        if (c.name == aName)
            return &c;
    return nullptr;
}

// connection_of takes mLock, which is not recursive, so callers must release it first; this is why
// the handlers lock in short inner blocks. A name that is not logged in, or a missing server,
// drops the message silently.
void lobby_peer::send_to(const std::string& aName, int aType, const std::string& aText)
{
    const int connection = connection_of(aName);
    if (mServer && connection >= 0)
        mServer->push(connection, {peer_step::frame(aType, aText)});
}

peer_steps lobby_peer::on_login(const peer_frame& aFrame)
{
    const std::string name = value_of(aFrame.text(true), "name");
    {
        // Stored before the reply is returned, so a client that has its answer can already be
        // found by name. A second log-in on the same connection replaces the name.
        std::lock_guard<std::mutex> guard(mLock);
        mNames[aFrame.connection] = name;
    }
    return reply(1);
}

// Goes to the clubs added by the test, not to every logged-in name. The body is passed on
// unchanged, and send_to skips clubs that are not connected.
peer_steps lobby_peer::on_chat(const peer_frame& aFrame)
{
    for (const club& c : mClubs)
        if (c.name != name_of(aFrame.connection))
            send_to(c.name, 200, aFrame.body);
    return {};
}

// When Me challenges Bob, mPartner["Bob"] becomes "Me", Bob is pushed a 510 and Me gets the 501
// with Bob's rank and card count. The link is stored before the push, so Bob's answer finds it. A
// newer challenge to Bob replaces the older one.
peer_steps lobby_peer::on_challenge(const peer_frame& aFrame)
{
    const std::string challenger = name_of(aFrame.connection);
    const std::string challenged = value_of(aFrame.body, "name");
    const club* target = find_club(challenged);
    if (!target || connection_of(challenged) < 0)
        return {peer_step::frame(501, "error=3;")};
    {
        std::lock_guard<std::mutex> guard(mLock);
        mPartner[challenged] = challenger;
    }
    send_to(challenged, 510, "name=" + challenger + ";");
    return {peer_step::frame(501, "error=0;name=" + target->name + ";rank=" + std::to_string(target->rank) +
                                      ";ecnt=" + std::to_string(target->exclusive_cards) + ";")};
}

// Finds and erases under one lock, so a challenge can be answered or declined only once; a second
// try gets an empty name.
std::string lobby_peer::take_partner(const std::string& aName)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mPartner.find(aName);
    if (found == mPartner.end())
        return std::string();
    const std::string partner = found->second;
    mPartner.erase(found);
    return partner;
}

peer_steps lobby_peer::on_decline(const peer_frame& aFrame)
{
    const std::string challenger = take_partner(name_of(aFrame.connection));
    if (!challenger.empty())
        send_to(challenger, 520, "");
    return {};
}

peer_steps lobby_peer::on_answer(const peer_frame& aFrame)
{
    const std::string challenged = name_of(aFrame.connection);
    const std::string challenger = take_partner(challenged);
    const club* mine = find_club(challenged);
    const club* theirs = find_club(challenger);
    // The link is already used up here, so an answer naming the wrong challenger gets no reply and
    // also ends the challenge.
    if (!mine || !theirs || challenger != value_of(aFrame.body, "name"))
        return {};
    // Each side receives the other's club text; the challenger is told team 1 and the challenged
    // team 2.
    send_to(challenger, 530, "team=1;" + mine->club_text);
    send_to(challenged, 530, "team=2;" + theirs->club_text);
    return {};
}

peer_steps lobby_peer::on_trade_request(const peer_frame& aFrame)
{
    const std::string requester = name_of(aFrame.connection);
    const std::string partner = value_of(aFrame.body, "name");
    if (!find_club(partner) || connection_of(partner) < 0)
        return {peer_step::frame(902, "error=3;")};
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Keyed by the one being asked, in the same map as challenges, so a pending challenge to
        // that name is replaced.
        mPartner[partner] = requester;
    }
    send_to(partner, 901, "name=" + requester + ";");
    return {peer_step::frame(902, "error=0;")};
}

peer_steps lobby_peer::on_trade_accept(const peer_frame& aFrame)
{
    const std::string partner = name_of(aFrame.connection);
    std::string requester;
    {
        std::lock_guard<std::mutex> guard(mLock);
        requester = mPartner[partner];
        // The request stored only partner to requester. Adding the reverse lets chat, offers and
        // confirmations go both ways.
        mPartner[requester] = partner;
        // Clears both flags, so confirmations from an earlier trade do not complete this one.
        mConfirmed[partner] = mConfirmed[requester] = false;
    }
    const club* first = find_club(requester);
    const club* second = find_club(partner);
    if (!first || !second)
        return {};
    send_to(requester, 904, second->card_text);
    send_to(partner, 904, first->card_text);
    return {};
}

peer_steps lobby_peer::on_trade_decline(const peer_frame& aFrame)
{
    const std::string other = take_partner(name_of(aFrame.connection));
    if (!other.empty())
        send_to(other, 907, "");
    return {};
}

// Leaves the link in place, unlike take_partner, because one trade sends many messages over it.
std::string lobby_peer::partner_of(const std::string& aName)
{
    std::lock_guard<std::mutex> guard(mLock);
    const auto found = mPartner.find(aName);
    return found == mPartner.end() ? std::string() : found->second;
}

peer_steps lobby_peer::on_trade_chat(const peer_frame& aFrame)
{
    const std::string sender = name_of(aFrame.connection);
    send_to(partner_of(sender), 909, "from=" + sender + ";" + aFrame.body);
    return {};
}

// Numbers depend on direction: a 910 from a client accepts a trade, while the 910 sent here
// carries the other side's offer.
peer_steps lobby_peer::on_trade_offer(const peer_frame& aFrame)
{
    send_to(partner_of(name_of(aFrame.connection)), 910, aFrame.body);
    return {};
}

peer_steps lobby_peer::on_trade_confirm(const peer_frame& aFrame)
{
    const std::string sender = name_of(aFrame.connection);
    const std::string partner = partner_of(sender);
    bool both;
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Setting one flag and reading the other under a single lock means that of two
        // simultaneous confirmations the later one sees both set. If Me confirms first, both is
        // false and Bob just gets a 905; when Bob confirms, Me gets the 905 and then each side
        // gets 903 and 911.
        mConfirmed[sender] = true;
        both = mConfirmed[partner];
    }
    send_to(partner, 905, aFrame.body);
    if (both)
    {
        for (const std::string& name : {sender, partner})
        {
            send_to(name, 903, "error=0;");
            send_to(name, 911, "");
        }
    }
    return {};
}
