// The application's state ids. Only the match and the menus have a state object; every other
// id ends the program and chooses what happens at the very end.
#pragma once

enum
{
    M3D_STATE_GAME = 11001,           // a match is running
    M3D_STATE_MENU = 12001,           // the menus; entered after start-up
    M3D_STATE_QUIT = 13001,           // the program ends (also recorded for any unknown id)
    M3D_STATE_OPEN_WEBSITE = 14001,   // ends and opens the region's web site
    M3D_STATE_EXIT_15001 = 15001,     // ends
    M3D_STATE_EXIT_16001 = 16001,     // ends
    M3D_STATE_EXIT_17001 = 17001,     // ends
    M3D_STATE_UPDATE_RESTART = 18001, // ends and starts the launcher for an update ("-u")
    M3D_STATE_FORCED_EXIT = 19001     // ends (forced)
};

// True for the two ids that have a state object.
inline bool m3d_state_has_object(int id)
{
    return id == M3D_STATE_GAME || id == M3D_STATE_MENU;
}
