// LobbyChatList: the lobby's chat lines and notices, oldest first, with the count of lines
// the chat screen has not shown yet; LobbyPriceList: the names of recent prize winners.
#pragma once

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class c_account_data;

struct LobbyChatLine
{
    QNVString sender;
    QNVString text;
    unsigned char system = 0; // server lines and notices
    unsigned char local = 0;  // written by the user
};

class LobbyChatList
{
public:
    static constexpr int kMaxLines = 299;
    static constexpr int kMaxUnread = 300;

    LobbyChatList();
    ~LobbyChatList();
    LobbyChatList(const LobbyChatList&) = delete;
    LobbyChatList& operator=(const LobbyChatList&) = delete;

    // Appends a line (an empty text is refused); the oldest goes when there are more than
    // kMaxLines.
    bool Add(const QNVString& aSender, const QNVString& aText, bool aSystem, bool aLocal);
    // A line from the server text's "from" and "txt".
    bool AddFromText(const QNVString& aText, const c_account_data* aOwnClub, bool aSystem);
    void Clear();

    int Count() const { return mLines.Count(); }
    const LobbyChatLine* Get(int aIndex) const; // null outside the list

    int unread;

private:
    QNVList mLines; // items: owned LobbyChatLine*
};

class LobbyPriceList
{
public:
    static constexpr int kTrimAt = 10;

    LobbyPriceList();

    // The names of "winners" (","-list) in place of the list's. False, with no change, when
    // a name is overlong.
    bool SetFromText(const QNVString& aText);
    // True when SetFromText would take the text.
    static bool CheckText(const QNVString& aText);
    // Appends a name; the oldest goes when the list then holds exactly kTrimAt names.
    bool AddWinner(const QNVString& aName);
    // The name at count - 1 - aIndex (0 the newest); empty outside the list.
    QNVString GetFromEnd(int aIndex) const;
    void Clear();

    int Count() const { return mNames.Count(); }

    unsigned char changed;

private:
    QNVStringList mNames;
};
