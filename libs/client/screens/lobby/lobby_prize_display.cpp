/*
 * Maps a prize, given as a type and a value, to the picture or card that stands for it. Points and
 * credits have fixed pictures and no card; the card types go through lobby_prize_card, whose
 * result feeds lobby_card_picture and lobby_card_text. Each step accepts the empty result of the
 * one before, so a caller can chain them without testing for a missing card.
 */
#include "libs/client/screens/lobby/lobby_prize_display.h"

#include "libs/client/screens/cards/card_display.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"

const BasicCardDef* lobby_prize_card(const SoccerDatabase* database, int type, int value)
{
    if (!database)
        return nullptr;
    // The type picks the table and value is the number looked up in it, so the same value means
    // different cards under different types. Points and credits end in the default.
    switch (type)
    {
    case LOBBY_PRIZE_PLAYER:
        return database->GetPlayerCard(value);
    case LOBBY_PRIZE_BONUS:
        return database->GetBonusCard(value);
    case LOBBY_PRIZE_MOVE:
        return database->GetMoveCard(value);
    case LOBBY_PRIZE_DOCTOR:
        return database->GetDoctorCard(value);
    case LOBBY_PRIZE_TRAINER:
        return database->GetTrainerCard(value);
    case LOBBY_PRIZE_COACH:
        return database->GetCoachCard(value);
    case LOBBY_PRIZE_BUILDING:
        return database->GetBuildCard(value);
    case LOBBY_PRIZE_SPONSOR:
        return database->GetSponsorCard(value);
    default:
        return nullptr;
    }
}

QNVString lobby_prize_picture(int type)
{
    if (type == LOBBY_PRIZE_POINTS)
        return "data/menus/cards/special/points.tga";
    if (type == LOBBY_PRIZE_CREDITS)
        return "data/menus/cards/special/credits.tga";
    return QNVString();
}

QNVString lobby_card_picture(const BasicCardDef* card)
{
    return card ? card_full_picture(card->Number) : QNVString();
}

// The text is read from the concrete card classes, hence the chain of casts. A null card fails
// each cast and falls through to the empty text, as does a card of none of these classes.
QNVString lobby_card_text(const BasicCardDef* card)
{
    if (const MoveCardDef* move = dynamic_cast<const MoveCardDef*>(card))
        return move->Tekst;
    if (const DoctorCardDef* doctor = dynamic_cast<const DoctorCardDef*>(card))
        return doctor->Tekst;
    if (const TrainerCardDef* trainer = dynamic_cast<const TrainerCardDef*>(card))
        return trainer->Tekst;
    if (const CoachCardDef* coach = dynamic_cast<const CoachCardDef*>(card))
        return coach->Tekst;
    if (const BuildCardDef* building = dynamic_cast<const BuildCardDef*>(card))
        return building->Tekst;
    if (const SponsorCardDef* sponsor = dynamic_cast<const SponsorCardDef*>(card))
        return sponsor->Tekst;
    return QNVString();
}
