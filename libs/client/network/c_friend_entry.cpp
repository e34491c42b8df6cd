#include "libs/client/network/c_friend_entry.h"

#include <cstdint>

namespace
{
// The value of a line the user sent; received lines carry none.
void* const sent_mark = reinterpret_cast<void*>(static_cast<uintptr_t>(1));
} // namespace

c_friend_entry::c_friend_entry(const QNVString& aName, bool aOnline, const QNVString& aLocation, int aShirt)
    : name(aName)
    , location(aLocation)
    , shirt(aShirt)
    , online(aOnline ? 1 : 0)
    , new_lines(0)
{
}

void c_friend_entry::add_chat_line(const QNVString& aText, bool aSent)
{
    chat_lines.AddWithValue(aText, aSent ? sent_mark : nullptr);
    while (chat_lines.Count() > max_chat_lines)
        chat_lines.Delete(0);
    if (new_lines < max_chat_lines)
        ++new_lines;
}
