// The staff cards: doctors and coaches (both also act in the match) and trainers.
#pragma once

#include "libs/gamedata/cards/BasicCardDef.h"

// The in-match columns that doctor and coach cards share, in reading order.
struct CardMatchEffect
{
    CardMatchEffect();
    void ReadRow(const QNVTextTable* aTable, int aRow);
    // aSection is the name built by the owning card, so the effect texts lie beside the card's own
    // texts.
    void FetchTexts(const QNVLanguages* aCardTexts, const QNVString& aSection);
    void ExportTexts(QNVStringList& aLines, const QNVString& aSection) const;

    QNVString EffectNaam;
    QNVString EffectTekst;
    QNVString EffectShortTekst;
    int bonus_speed;
    int bonus_attack;
    int bonus_defense;
    int bonus_stamina;
    int bonus_stealth;
    int bonus_shoot;
    int bonus_vorm;
    int bonus_duration;
    QNVString tgafile_normal;
    QNVString tgafile_selected;
    QNVString tgafile_disabled;
};

// Carries two patches, each with a text, a time and a maximum, next to its in-match effect.
class DoctorCardDef : public BasicCardDef
{
public:
    DoctorCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString Tekst;
    QNVString BlessurePatch;
    QNVString BoostPatch;
    int BlessurePatchTime;
    int BoostPatchTime;
    // Both maxima are 0 after construction but 3 after reading a row that gives none.
    int BlessurePatchMax;
    int BoostPatchMax;
    CardMatchEffect MatchEffect;
};

// The one staff card without a CardMatchEffect: its values are two patches, of which the XP patch
// is named by ID and not owned.
class TrainerCardDef : public BasicCardDef
{
public:
    TrainerCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString Tekst;
    QNVString VormPatch;
    // Is 0 when the row names none; loaded patches have IDs from 1, so 0 stands for no patch.
    int XPPatchID; // the XP patch the trainer gives
    int VormPatchTime;
    int XPPatchTime;
    int VormPatchMax;
    int XPPatchMax;
};

class CoachCardDef : public BasicCardDef
{
public:
    CoachCardDef();

    bool FetchTexts(const QNVLanguages* aCardTexts) override;
    void ExportTexts(QNVStringList& aLines) const override;
    bool ReadRow(const QNVTextTable* aTable, int aRow) override;

    QNVString Tekst;
    QNVString Taktiek;
    int Vorm;
    int Wissel;
    // Held by value, so it is built and destroyed with the card.
    CardMatchEffect MatchEffect;
};
