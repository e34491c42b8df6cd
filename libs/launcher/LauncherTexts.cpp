/*
 * Fills the text store with built-in English wording, so that the launcher has something to show
 * for each of these tokens. One constant table pairs tokens with texts, and a single function
 * walks it and then adds the texts shared with the updater. Nothing is kept here between calls,
 * and the table itself is never changed.
 */
#include "libs/launcher/LauncherTexts.h"

#include "libs/update/UpdateTexts.h"

// The header's extern declaration gives this constant external linkage. Without that include it
// would be private to this file, and other users of the name would not link.
const char* const kLauncherVersion = "2.2";

namespace
{
// One row of the table. Both members point at string literals, which live as long as the program,
// so nothing has to be copied or freed.
struct DefaultText
{
    const char* token;
    // May hold printf-style placeholders, whose order and types have to agree with the arguments
    // given when the text is formatted: "error_nodiskspace" takes a string and then a number,
    // "install_download" two numbers. Long texts are split into adjacent literals that the
    // compiler joins without a separator, so each piece carries its own space at the break.
    const char* text;
};

// "\\n" is stored as the escape "\n", which SetDefaultText turns into a line break.
const DefaultText kDefaults[] = {
    {"main_caption", "Kickvale"},
    {"button_cancel", "Cancel"},
    {"button_close", "Close"},
    {"button_high", "High"},
    {"button_low", "Low"},
    {"button_medium", "Medium"},
    {"button_ok", "Ok"},
    {"button_perform", "Perform now"},
    {"check_busy", "Kickvale is checking for updates...."},
    {"check_header", "Updates - checking"},
    {"error_connect", "Unable to connect to the update server ( %d ). Check your internet connection "
                      "and/or your firewall settings."},
    {"error_default", "An error occurred with the update server ( %d ). It might be to busy or there are "
                      "technical problems with the server."},
    {"error_disconnect", "Unexpected loss of the connection with the update sever ( %d )."},
    {"error_extra", "\\n\\nIf the problem persists contact your local Kickvale helpdesk/website."},
    {"error_httpget", "An error occurred during downloading ( %d ). Check your internet connection and/or "
                      "your firewall settings."},
    {"error_nodiskspace", "There is not enough diskspace available on drive %s to install the needed "
                          "updates. Make sure there is at least %d Kb available."},
    {"error_send", "Unable to send data to the update server. Check your internet connection and/or your "
                   "firewall settings."},
    {"error_timeout", "No response received from the update server. Check your internet connection "
                      "and/or your firewall settings."},
    {"error_unknown", "An unexpected error has occurred ( %d )."},
    {"error_zip_corrupt", "The data has been damaged during downloading."},
    {"error_zip_main", "An error occurred during installation ( %d )."},
    {"error_zip_nofile", "Unable to write/read data to drive %s . Make sure you have write permissions."},
    {"error_script", "Unable to perform the needed maintenace (script) ( %d )."},
    {"header_error", "Updates - failed!"},
    {"header_succes", "Updates - succeeded!"},
    {"header_weblink", "Updates - via website!"},
    {"header_cancelled", "Updates - cancelled!"},
    {"install_header", "Updates - install"},
    {"install_busy", "Installing..."},
    {"install_download", "Downloading update %d of %d"},
    {"install_files", "Installing update"},
    {"info_firewall", "Kickvale uses an outgoing connection with the internet. Your firewall can respond "
                      "with an message. Allow the connection in order to play Kickvale."},
    {"info_cancelled", "You cancelled the update process! Kickvale can't be used until it has been fully "
                       "updated."},
    {"info_weblink", "There is an update available! This update can't be installed automaticly. You have "
                     "to download and install it by clicking on the following weblink."},
    {"start_header", "Select the graphical detail"},
    {"start_help", "The selection you make will influence the performance of the software. 'Low' will "
                   "give the best performance with a lower detail and 'High' gives the best detail but "
                   "on slower systems a lower performance."},
    {"start_screen", "Full screen."},
    {"succes_noupdates", "There are no updates available. You have the most recent version."},
    {"succes_installed", "The update(s) are succesfully installed."},
    {"script_header", "Updates - maintenace"},
    {"script_info", "Some (in between) maintenace to Kickvale has to be performed. To do this we need to "
                    "close this program and start an other one. Do not shutdown your computer in the "
                    "mean time!"},
    {"script_wait", "Automaticaly performing in %d seconds."},
    // The start page's report of a game client that did not start.
    {"error_startgame", "Unable to start the game ( %s, error %d )."},
};
}

// Needs to run before a text is looked up, or a token absent from the language file has no
// fallback.
void RegisterLauncherDefaultTexts(UpdateTexts& aTexts)
{
    // The loop takes its length from the array, so a new row is registered without any other
    // change.
    for (const DefaultText& text : kDefaults)
        aTexts.SetDefaultText(kLauncherSection, text.token, text.text);
    RegisterSharedUpdaterTexts(aTexts);
}
