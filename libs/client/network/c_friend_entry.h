// c_friend_entry: one friend of the friends client, with the chat lines exchanged with
// that friend since the connection began.
#pragma once

#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

class c_friend_entry
{
public:
    static const int max_chat_lines = 100;

    c_friend_entry(const QNVString& aName, bool aOnline, const QNVString& aLocation, int aShirt);
    c_friend_entry(const c_friend_entry&) = delete;
    c_friend_entry& operator=(const c_friend_entry&) = delete;

    // Appends a line (sent by the user or received), dropping the oldest beyond the
    // limit; the count of new lines rises up to the same limit.
    void add_chat_line(const QNVString& aText, bool aSent);
    int chat_line_count() const { return chat_lines.Count(); }
    QNVString chat_line(int aIndex) const { return chat_lines.Key(aIndex); }
    // True for a line the user sent, false for a line received (and outside the list).
    bool chat_line_sent(int aIndex) const { return chat_lines.Value(aIndex) != nullptr; }

    QNVString name;
    QNVString location; // "Offline" for a friend added here and not yet confirmed
    int shirt;
    unsigned char online;
    QNVStringList chat_lines; // key: the text; value: non-null for a line the user sent
    int new_lines;            // lines added since a screen last reset it
};
