// The runner's four forms, created in this order by the program (the pages move
// their panels into the main window's page host when they are created).
#pragma once

class TFormMain;
class TFormScriptExecute;
class TFormScriptError;
class TFormScriptSucces;

extern TFormMain* FormMain;
extern TFormScriptExecute* FormScriptExecute;
extern TFormScriptError* FormScriptError;
extern TFormScriptSucces* FormScriptSucces;

// Creates the four forms with the application (title "Kickvale" set first).
void CreateRunnerForms();
