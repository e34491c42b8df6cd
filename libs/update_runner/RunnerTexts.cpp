/*
 * Holds the runner's built-in texts as a table and feeds them row by row into the text store,
 * followed by the defaults shared with the launcher. Texts with a conversion are filled in later
 * by the code that shows them, so an edited conversion must still fit the values given there, or
 * the text appears unformatted.
 */
#include "libs/update_runner/RunnerTexts.h"

#include "libs/update/UpdateTexts.h"

const char* const kRunnerSection = "scripter";

namespace
{
struct DefaultText
{
    const char* section;
    const char* token;
    const char* text;
};

// The doubled backslash leaves "\n" as two characters here, which SetDefaultText turns into a line
// break. The number in an "error_script_" token is the script error code: TPatchrunner::ErrorText
// builds the token from it, so 203 finds "error_script_203".
const DefaultText kDefaults[] = {
    {"scripter", "error_header", "Maintenace - failed!"},
    {"scripter", "error_cmdparams", "Unknown or invalid startup parameters found."},
    {"scripter", "error_fileload", "Failed to load the maintenace information ( %d )."},
    {"scripter", "error_paramload", "Failed to load the maintenace information ( %d )."},
    {"scripter", "error_execscript", "An error occured during maintenace ( %d )."},
    {"scripter", "error_startlauncher",
     "The maintenace has been completed, but the program ( %s ) could not be started."},
    {"scripter", "error_button", "Ok"},
    {"scripter", "error_script_100", "Unable to open and/or read the file ( %s )."},
    {"scripter", "error_script_200", "Syntax error - there is an unknown statement found.\\n\\n-> %s."},
    {"scripter", "error_script_201", "Syntax error - An statement is missing brackets.\\n\\n-> %s."},
    {"scripter", "error_script_202",
     "Syntax error - There are invalid or missing parameters in an statement.\\n\\n-> %s."},
    {"scripter", "error_script_203", "An statement failed to execute properly.\\n\\n-> %s."},
    {"scripter", "succes_header", "Maintenace - succesfull!"},
    {"scripter", "succes_message",
     "The maintenace to Kickvale has been succefully completed.\\n\\nWe now have to check for more or new "
     "updates! To do this we need to close this program and start an other one. Do not shutdown your "
     "computer!"},
    {"scripter", "succes_wait", "Automaticly updating in %d seconds."},
    {"scripter", "succes_button", "Update now"},
    {"scripter", "progress_header", "Maintenace - performing!"},
    {"scripter", "progress_total", "Total progress"},
    {"scripter", "progress_current", "Performing maintenace on:"},
};
}

void RegisterRunnerDefaultTexts(UpdateTexts& aTexts)
{
    for (const DefaultText& text : kDefaults)
        aTexts.SetDefaultText(text.section, text.token, text.text);
    // These go under the "updater" section, where ErrorText looks for "error_setversion".
    RegisterSharedUpdaterTexts(aTexts);
}
