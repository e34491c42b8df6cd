// The launcher's settings from "m3d_app.ini" in its folder (shared with the game
// client and the update runner): the information panel switch, the language and
// region, and where the update server is. The launcher only reads the language and
// update keys; it writes just [SettingsDialog] Info.
#pragma once

#include "libs/update/UpdateProtocol.h"

#include "libs/foundation/text/QNVString.h"

extern const char* const kLauncherIniFile; // "m3d_app.ini"
const int kDefaultUpdatePort = 6001;

struct LauncherSettings
{
    bool show_info = true;
    QNVString language_id = "NL";
    QNVString region = "NL";
    QNVString update_host = "0.0.0.0";
    int update_port = kDefaultUpdatePort;
    int download_port = kUpdateDownloadPort; // [UPDATE] HttpPort: where archives are fetched
};

// The default update host of a language id (compared in upper case): one per
// language group, "0.0.0.0" (reachable by no connection) for any other id.
QNVString DefaultUpdateHost(const QNVString& aLanguageId);

// Reads the settings from aIniPath (a full path); a missing file gives all defaults.
LauncherSettings ReadLauncherSettings(const QNVString& aIniPath);
// Writes [SettingsDialog] Info = 0: the information panel shows at the first start only.
void ClearInfoSetting(const QNVString& aIniPath);
