/*
 * Reads doctor, trainer and coach cards from a table row, replaces their texts from a language
 * table and writes those texts out as lines. Each card's ReadRow lets BasicCardDef take its
 * columns first and stops if that refuses the row; doctor and coach then pass the same row to
 * their CardMatchEffect. FetchTexts and ExportTexts of one kind build the section name from the
 * same prefix, so texts are exported under the section from which they are fetched.
 */
#include "libs/gamedata/cards/StaffCardDefs.h"

#include "libs/foundation/tables/QNVLanguages.h"

// The int members have no initial value of their own; without this list they would be
// indeterminate until ReadRow runs.
CardMatchEffect::CardMatchEffect()
    : bonus_speed(0)
    , bonus_attack(0)
    , bonus_defense(0)
    , bonus_stamina(0)
    , bonus_stealth(0)
    , bonus_shoot(0)
    , bonus_vorm(0)
    , bonus_duration(0)
{
}

// Has no way to refuse a row: whether a doctor or coach card loads is settled by
// BasicCardDef::ReadRow before this is called.
void CardMatchEffect::ReadRow(const QNVTextTable* aTable, int aRow)
{
    EffectNaam = CardCellText(aTable, aRow, "EffectNaam");
    EffectTekst = CardCellText(aTable, aRow, "EffectTekst");
    EffectShortTekst = CardCellText(aTable, aRow, "EffectShortTekst");
    bonus_speed = CardCellInt(aTable, aRow, "bonus_speed", 0);
    bonus_attack = CardCellInt(aTable, aRow, "bonus_attack", 0);
    bonus_defense = CardCellInt(aTable, aRow, "bonus_defense", 0);
    bonus_stamina = CardCellInt(aTable, aRow, "bonus_stamina", 0);
    bonus_stealth = CardCellInt(aTable, aRow, "bonus_stealth", 0);
    bonus_shoot = CardCellInt(aTable, aRow, "bonus_shoot", 0);
    bonus_vorm = CardCellInt(aTable, aRow, "bonus_vorm", 0);
    bonus_duration = CardCellInt(aTable, aRow, "bonus_duration", 0);
    tgafile_normal = CardCellText(aTable, aRow, "tgafile_normal");
    tgafile_selected = CardCellText(aTable, aRow, "tgafile_selected");
    tgafile_disabled = CardCellText(aTable, aRow, "tgafile_disabled");
}

void CardMatchEffect::FetchTexts(const QNVLanguages* aCardTexts, const QNVString& aSection)
{
    // Stored without a test, so whatever the lookup returns takes the place of the text that
    // ReadRow found in the card table.
    EffectNaam = aCardTexts->GetText(aSection, "EffectNaam");
    EffectTekst = aCardTexts->GetText(aSection, "EffectTekst");
    EffectShortTekst = aCardTexts->GetText(aSection, "EffectShortTekst");
}

void CardMatchEffect::ExportTexts(QNVStringList& aLines, const QNVString& aSection) const
{
    // One line per text, with section, token and text parted by tabs. The tokens must stay equal
    // to those in FetchTexts, or an exported text would not be found again.
    aLines.Add(aSection + "\tEffectNaam\t" + EffectNaam);
    aLines.Add(aSection + "\tEffectTekst\t" + EffectTekst);
    aLines.Add(aSection + "\tEffectShortTekst\t" + EffectShortTekst);
}

DoctorCardDef::DoctorCardDef()
    : BlessurePatchTime(0)
    , BoostPatchTime(0)
    , BlessurePatchMax(0)
    , BoostPatchMax(0)
{
}

bool DoctorCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    // The base part goes first; when it refuses the row, the doctor's own fields keep their
    // previous values.
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Tekst = CardCellText(aTable, aRow, "Tekst");
    BlessurePatch = CardCellText(aTable, aRow, "BlessurePatch");
    BoostPatch = CardCellText(aTable, aRow, "BoostPatch");
    BlessurePatchTime = CardCellInt(aTable, aRow, "BlessurePatchTime", 0);
    BoostPatchTime = CardCellInt(aTable, aRow, "BoostPatchTime", 0);
    // The fallback for both maxima is 3, although the constructor sets 0: 0 marks a card that has
    // not read a row, 3 one whose row gives no maximum.
    BlessurePatchMax = CardCellInt(aTable, aRow, "BlessurePatchMax", 3);
    BoostPatchMax = CardCellInt(aTable, aRow, "BoostPatchMax", 3);
    MatchEffect.ReadRow(aTable, aRow);
    return true;
}

bool DoctorCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    const QNVString section = Section("Doctor_");
    FetchName(aCardTexts, section);
    Tekst = FetchText(aCardTexts, section, "Tekst");
    // The effect texts share the card's section, so their tokens must differ from Name and Tekst.
    MatchEffect.FetchTexts(aCardTexts, section);
    return true;
}

void DoctorCardDef::ExportTexts(QNVStringList& aLines) const
{
    const QNVString section = Section("Doctor_");
    ExportText(aLines, section, "Name", Name);
    ExportText(aLines, section, "Tekst", Tekst);
    MatchEffect.ExportTexts(aLines, section);
}

TrainerCardDef::TrainerCardDef()
    : XPPatchID(0)
    , VormPatchTime(0)
    , XPPatchTime(0)
    , VormPatchMax(0)
    , XPPatchMax(0)
{
}

bool TrainerCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Tekst = CardCellText(aTable, aRow, "Tekst");
    VormPatch = CardCellText(aTable, aRow, "VormPatch");
    // Kept as a plain number and not resolved here, so trainer cards can be read before the XP
    // patches are loaded.
    XPPatchID = CardCellInt(aTable, aRow, "XPPatchID", 0);
    VormPatchTime = CardCellInt(aTable, aRow, "VormPatchTime", 0);
    XPPatchTime = CardCellInt(aTable, aRow, "XPPatchTime", 0);
    // As with the doctor's patches, a row without a maximum gives 3, not the 0 of the constructor.
    VormPatchMax = CardCellInt(aTable, aRow, "VormPatchMax", 3);
    XPPatchMax = CardCellInt(aTable, aRow, "XPPatchMax", 3);
    return true;
}

bool TrainerCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    const QNVString section = Section("Trainer_");
    FetchName(aCardTexts, section);
    Tekst = FetchText(aCardTexts, section, "Tekst");
    return true;
}

void TrainerCardDef::ExportTexts(QNVStringList& aLines) const
{
    const QNVString section = Section("Trainer_");
    ExportText(aLines, section, "Name", Name);
    ExportText(aLines, section, "Tekst", Tekst);
}

CoachCardDef::CoachCardDef()
    : Vorm(0)
    , Wissel(0)
{
}

bool CoachCardDef::ReadRow(const QNVTextTable* aTable, int aRow)
{
    if (!BasicCardDef::ReadRow(aTable, aRow))
        return false;
    Tekst = CardCellText(aTable, aRow, "Tekst");
    Taktiek = CardCellText(aTable, aRow, "Taktiek");
    Vorm = CardCellInt(aTable, aRow, "Vorm", 0);
    Wissel = CardCellInt(aTable, aRow, "Wissel", 0);
    // Takes its columns from the same row as the coach's own, so one table line describes the
    // whole card.
    MatchEffect.ReadRow(aTable, aRow);
    return true;
}

bool CoachCardDef::FetchTexts(const QNVLanguages* aCardTexts)
{
    const QNVString section = Section("Coach_");
    FetchName(aCardTexts, section);
    Tekst = FetchText(aCardTexts, section, "Tekst");
    MatchEffect.FetchTexts(aCardTexts, section);
    return true;
}

void CoachCardDef::ExportTexts(QNVStringList& aLines) const
{
    // The prefix must be the one used in FetchTexts; a change in one place only would part the
    // exported texts from the fetched ones.
    const QNVString section = Section("Coach_");
    ExportText(aLines, section, "Name", Name);
    ExportText(aLines, section, "Tekst", Tekst);
    MatchEffect.ExportTexts(aLines, section);
}
