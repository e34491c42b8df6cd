// What the lobby's screens ask of screens that sit above them (the club's formation screen,
// the trade lobby's collection and card panel), handed in by the screen factory so that the
// lobby's files need not know those screens. An empty link does nothing (false when asked).
#pragma once

#include "libs/foundation/text/QNVString.h"

#include <functional>

class BasicCardDef;

struct lobby_screen_links
{
    // Whether the formation screen's line-up save or its message is pending.
    std::function<bool()> formation_pending;
    // The trade collection and the card panel forget their rows and card.
    std::function<void()> reset_trade_panels;
    // The trade collection's quote button writes into this (the chat's input).
    std::function<void(std::function<void(const QNVString&)>)> quote_collection_into;
    // The card panel shows the card and leaves the keys to the chat.
    std::function<void(int kind, const BasicCardDef* card)> show_trade_card;
};
