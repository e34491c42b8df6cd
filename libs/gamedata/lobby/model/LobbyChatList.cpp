/*
 * Keeps two bounded histories: chat lines, which it owns as heap objects, and the names of prize
 * winners. Lines enter through Add, directly or by way of AddFromText, and push out the oldest
 * once the limit is passed. The winner list can be replaced whole from a server text or extended
 * by one name, and either raises its changed flag.
 */
#include "libs/gamedata/lobby/model/LobbyChatList.h"

#include "libs/gamedata/lobby/model/LobbyLimits.h"
#include "libs/network/network_server_text.h"

LobbyChatList::LobbyChatList()
    : unread(0)
{
}

LobbyChatList::~LobbyChatList()
{
    Clear();
}

bool LobbyChatList::Add(const QNVString& aSender, const QNVString& aText, bool aSystem, bool aLocal)
{
    if (aText.IsEmpty())
        return false;
    LobbyChatLine* line = new LobbyChatLine;
    line->sender = aSender;
    line->text = aText;
    line->system = aSystem ? 1 : 0;
    line->local = aLocal ? 1 : 0;
    mLines.Add(line);
    // The 300th line pushes out the first and 299 remain. The object is deleted before its slot,
    // while the pointer can still be read.
    if (mLines.Count() > kMaxLines)
    {
        delete static_cast<LobbyChatLine*>(mLines.Get(0));
        mLines.Delete(0);
    }
    if (unread < kMaxUnread)
        ++unread;
    return true;
}

bool LobbyChatList::AddFromText(const QNVString& aText, const c_account_data* /*aOwnClub*/, bool aSystem)
{
    return Add(get_key_value(aText, "from"), get_key_value(aText, "txt"), aSystem, false);
}

const LobbyChatLine* LobbyChatList::Get(int aIndex) const
{
    return static_cast<const LobbyChatLine*>(mLines.Get(aIndex));
}

void LobbyChatList::Clear()
{
    for (int i = 0; i < mLines.Count(); ++i)
        delete static_cast<LobbyChatLine*>(mLines.Get(i));
    mLines.Clear();
    unread = 0;
}

LobbyPriceList::LobbyPriceList()
    : changed(0)
{
}

bool LobbyPriceList::CheckText(const QNVString& aText)
{
    QNVStringList names;
    names.Split(get_key_value(aText, "winners"), ',');
    for (int i = 0; i < names.Count(); ++i)
        if (!lobby_name_fits(names.Key(i)))
            return false;
    return true;
}

bool LobbyPriceList::SetFromText(const QNVString& aText)
{
    // Checked before Clear, so a refused text leaves the old names in place.
    if (!CheckText(aText))
        return false;
    Clear();
    mNames.Split(get_key_value(aText, "winners"), ',');
    return true;
}

bool LobbyPriceList::AddWinner(const QNVString& aName)
{
    mNames.Add(aName);
    // Adding a tenth name drops the first, which leaves nine.
    if (mNames.Count() == kTrimAt)
        mNames.Delete(0);
    changed = 1;
    return true;
}

QNVString LobbyPriceList::GetFromEnd(int aIndex) const
{
    if (aIndex < 0 || aIndex >= mNames.Count())
        return QNVString();
    // With 5 names, index 0 reads key 4, the newest, and index 4 reads key 0.
    return mNames.Key(mNames.Count() - 1 - aIndex);
}

void LobbyPriceList::Clear()
{
    mNames.Clear();
    changed = 1;
}
