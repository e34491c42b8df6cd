/*
 * Builds the texts shown when the program crashes or fails to start, and the folder and file name
 * of the crash dump. A region number is first turned into a language, which picks the caption, the
 * wording and the support address; make joins these into one message. The dump path is made in two
 * steps: xni_crash_dump_folder gives the folder beside the program, and xni_crash_dump_path adds a
 * file name with the time in it.
 */
#include "libs/client/startup/xni_crash_texts.h"

#include <cstdio>

namespace
{
const char* const kSupportMain = "support@kickvale-online.example";
const char* const kSupportFrench = "support-fr@kickvale-online.example";
const char* const kSupportGerman = "support-de@kickvale-online.example";

const char* const kEnglishCaption = "Fatal Error (P83)";
const char* const kDutchCaption = "Fatale Fout (P83)";
const char* const kFrenchCaption = "Erreur (P83)";

// Single-byte letters of code page 1252, spelled out so no source encoding can change them.
#define KV_E_ACUTE "\xe9"
#define KV_E_GRAVE "\xe8"
#define KV_A_GRAVE "\xe0"
#define KV_U_UMLAUT "\xfc"

enum Language
{
    ENGLISH,
    DUTCH,
    FRENCH,
    ITALIAN,
    GERMAN
};

// Several regions share a language. Any number not listed gets English, including the 0 that the
// crash guard passes when it has no run context.
Language language_of(int region)
{
    switch (region)
    {
        case 1:
        case 3: return DUTCH;
        case 2:
        case 4: return FRENCH;
        case 5: return ITALIAN;
        case 6: return GERMAN;
        default: return ENGLISH;
    }
}

// The address stands between two pieces of text, so one wording can be used with any support
// address.
xni_message_text make(const char* caption, const char* first, const char* address, const char* last)
{
    return xni_message_text{caption, std::string(first) + address + last};
}
} // namespace

// Dutch, Italian and English texts give the main support address, French and German ones their
// own.
xni_message_text xni_crash_message(int region)
{
    switch (language_of(region))
    {
        case DUTCH:
            return make(
                kDutchCaption,
                "\r\nEr is helaas een fout opgetreden in Kickvale Online,\r\nonze excuses voor het ongemak.\r\n"
                "\r\nOm ons te helpen het probleem op te lossen, stuurt u svp een e-mail naar:\r\n\r\n",
                kSupportMain, "\r\n\r\nKlik nu op OK om het programma te verlaten.\r\n");
        // The accent macros are separate literals, joined only after each hex escape has ended.
        // Written inside the text, an escape would swallow a following digit or letter from a to
        // f.
        case FRENCH:
            return make(
                kFrenchCaption,
                "\r\nUne erreur est survenue au niveau de Kickvale Online.\r\nVeuillez nous excuser des "
                "d" KV_E_ACUTE "sagr" KV_E_ACUTE "ments occasionn" KV_E_ACUTE
                "s.\r\n\r\nAfin de nous aider " KV_A_GRAVE " r" KV_E_ACUTE "soudre le probl" KV_E_GRAVE
                "me, veuillez envoyer un "
                "courrier\r\n" KV_E_ACUTE "lectronique " KV_A_GRAVE " l'adresse :\r\n\r\n",
                kSupportFrench, "\r\n\r\nCliquez maintenant sur OK pour quitter le programme.\r\n");
        case ITALIAN:
            return make("Errore (P83)",
                        "\r\nSi " KV_E_GRAVE " verificato un errore in Kickvale Online, ci scusiamo per il "
                        "disagio\r\n.\r\nAiutaci a risolvere questo problema inviando una e-mail a:\r\n\r\n",
                        kSupportMain, "\r\n\r\nClicca su OK per chiudere il programma.\r\n");
        case GERMAN:
            return make(
                kFrenchCaption,
                "\r\nBei Kickvale ist ein Fehler aufgetreten.\r\nWir entschuldigen uns f" KV_U_UMLAUT
                "r die Unannehmlichkeiten.\r\n\r\nBitte hilf uns, dieses Problem zu beheben. Schick eine "
                "E-Mail an:\r\n\r\n",
                kSupportGerman, "\r\n\r\nKlicke auf OK um das Programm zu verlassen.\r\n");
        default:
            return make(
                kEnglishCaption,
                "\r\nAn error has occured in Kickvale Online,\r\nwe apologize for the inconvenience.\r\n\r\n"
                "Please help us solve this problem by sending an e-mail to:\r\n\r\n",
                kSupportMain, "\r\n\r\nClick OK to exit the application.\r\n");
    }
}

// Only Dutch and French have a wording of their own here. Region 6, for example, maps to GERMAN,
// finds no case and gets the English default.
xni_message_text xni_init_failure_message(int region)
{
    switch (language_of(region))
    {
        case DUTCH:
            return make(
                kDutchCaption,
                "\r\nFout bij initialisiatie van het programma.\r\n\r\nOm ons te helpen het probleem op te "
                "lossen, stuurt u svp een e-mail naar:\r\n\r\n",
                kSupportMain, ".\r\n\r\nKlik nu op OK om het programma te verlaten.\r\n");
        case FRENCH:
            return make(
                kFrenchCaption,
                "\r\nErreur lors de l'initialisation du programme.\r\n\r\nAfin de nous aider " KV_A_GRAVE
                " r" KV_E_ACUTE "soudre le probl" KV_E_GRAVE "me, veuillez envoyer un courrier\r\n" KV_E_ACUTE
                "lectronique " KV_A_GRAVE " l'adresse :\r\n\r\n",
                kSupportFrench, "\r\n\r\nCliquez maintenant sur OK pour quitter le programme..\r\n");
        default:
            return make(
                kEnglishCaption,
                "\r\nAn error has occured in Kickvale Online,\r\nwe apologize for the inconvenience.\r\n\r\n"
                "Please help us solve this problem by sending an e-mail to:\r\n\r\n",
                kSupportMain, ".\r\n\r\nClick OK to exit the application.\r\n");
    }
}

// The folder comes without a closing backslash, because the name starts with one. Folder
// C:\Game\Log and 5 March 2024, 14:07:09 give C:\Game\Log\KVL-P83-20240305-140709.dmp. Zero
// padding keeps the names in order of time; two dumps within the same second get the same path.
std::string xni_crash_dump_path(const std::string& folder, int year, int month, int day, int hour, int minute,
                                int second)
{
    char name[96];
    std::snprintf(name, sizeof(name), "\\KVL-%s-%04d%02d%02d-%02d%02d%02d.dmp", "P83", year, month, day, hour,
                  minute, second);
    return folder + name;
}

// The cut keeps the backslash, so C:\Game\app.exe gives C:\Game\Log. A path without a backslash
// gives plain Log, which is relative to the current directory.
std::string xni_crash_dump_folder(const std::string& program_path)
{
    std::string::size_type slash = program_path.find_last_of('\\');
    return (slash == std::string::npos ? std::string() : program_path.substr(0, slash + 1)) + "Log";
}
