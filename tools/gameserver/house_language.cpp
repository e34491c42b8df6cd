/*
 * Maps a region to a language, remembers the last one heard and supplies the fixed texts for a
 * language. The remembered value is a single atomic, so threads may set and read it without a
 * lock.
 */
#include "tools/gameserver/house_language.h"

house_language::language house_language::of_region(const std::string& aRegion)
{
    if (aRegion == "NL" || aRegion == "BENL")
        return dutch;
    if (aRegion == "DE")
        return german;
    return english;
}

void house_language::heard(const std::string& aRegion)
{
    if (!aRegion.empty())
        mLanguage.store(of_region(aRegion));
}

const house_texts& house_texts_in(house_language::language aLanguage)
{
    // The rows follow the enum's order (english 0, german 1, dutch 2), as its value is the index;
    // anything outside gets row 0.
    static const house_texts texts[] = {
        {"Closed for the night.\\nBack tomorrow.", "Welcome",
         "This is the local game server.\\nMatches and trades stay on this machine."},
        {"Nachts geschlossen.\\nMorgen wieder da.", "Willkommen",
         "Dies ist der lokale Spielserver.\\nSpiele und Tausch bleiben auf diesem Rechner."},
        {"Gesloten voor de nacht.\\nMorgen weer open.", "Welkom",
         "Dit is de lokale spelserver.\\nWedstrijden en ruilen blijven op deze computer."}};
    const int index = static_cast<int>(aLanguage);
    return texts[index >= 0 && index < 3 ? index : 0];
}
