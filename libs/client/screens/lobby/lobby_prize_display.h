// lobby_prize_display: the prize of a tournament or competition as the end dialog and the
// prize page show it: by prize type 1 points, 2 credits (their pictures), 3 to 10 a card of
// the card database (player, bonus, move, doctor, trainer, coach, building, sponsor) shown
// by its picture "data/menus/cards/full/<Number>.tga".
#pragma once

#include "libs/foundation/text/QNVString.h"

class BasicCardDef;
class SoccerDatabase;

enum
{
    LOBBY_PRIZE_NONE = 0,
    LOBBY_PRIZE_POINTS = 1,
    LOBBY_PRIZE_CREDITS = 2,
    LOBBY_PRIZE_PLAYER = 3,
    LOBBY_PRIZE_BONUS = 4,
    LOBBY_PRIZE_MOVE = 5,
    LOBBY_PRIZE_DOCTOR = 6,
    LOBBY_PRIZE_TRAINER = 7,
    LOBBY_PRIZE_COACH = 8,
    LOBBY_PRIZE_BUILDING = 9,
    LOBBY_PRIZE_SPONSOR = 10
};

// The card of a card prize (types 3 to 10); none for other types or a number the database
// does not know.
const BasicCardDef* lobby_prize_card(const SoccerDatabase* database, int type, int value);
// The picture of points and credits; empty for other types.
QNVString lobby_prize_picture(int type);
QNVString lobby_card_picture(const BasicCardDef* card);
// The text a text-layout card shows (move, staff, building and sponsor cards); empty else.
QNVString lobby_card_text(const BasicCardDef* card);
