// trade_offer_rows: the rows of an offer as the trade lists show them: the credits first
// (when the side offers any), then the cards in the order they were added.
#pragma once

#include "libs/foundation/text/QNVString.h"

class c_control;
class c_network_client_lobby;
class c_trade_side;
struct c_trade_item;

int offer_row_count(const c_trade_side& side);
// The card of a row; none for the credits row or a row past the end.
const c_trade_item* offer_row_item(const c_trade_side& side, int row);
// A row's cell: the credits row "<credits> <credits word>" and "-" (yellow); a card row its
// name, number and (child 2) the lobby's price (white). The selected row at full alpha.
void fill_offer_row(c_control* cell, const c_trade_side& side, int row, bool selected,
                    const QNVString& credits_word, const c_network_client_lobby* lobby);
