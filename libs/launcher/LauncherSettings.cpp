#include "libs/launcher/LauncherSettings.h"

#include "libs/forms/TIniFile.h"

const char* const kLauncherIniFile = "m3d_app.ini";

namespace
{
struct HostGroup
{
    const char* id;
    const char* host;
};

// The update server of each language group. The defaults point at this machine,
// where a developer runs the update server; an installation names its own server
// in "m3d_app.ini" [UPDATE] Adress and Port.
const HostGroup kHostGroups[] = {
    {"NL", "127.0.0.1"}, {"BENL", "127.0.0.1"}, {"FR", "127.0.0.1"}, {"BEFR", "127.0.0.1"},
    {"DE", "127.0.0.1"}, {"GB", "127.0.0.1"},   {"IT", "127.0.0.1"}, {"ES", "127.0.0.1"},
};
}

QNVString DefaultUpdateHost(const QNVString& aLanguageId)
{
    QNVString id = aLanguageId.ToUpper();
    for (const HostGroup& group : kHostGroups)
        if (id == group.id)
            return group.host;
    return "0.0.0.0";
}

LauncherSettings ReadLauncherSettings(const QNVString& aIniPath)
{
    TIniFile ini(aIniPath.c_str());
    LauncherSettings settings;
    settings.show_info = ini.ReadInteger("SettingsDialog", "Info", 1) != 0;
    settings.language_id = ini.ReadString("LANGUAGE", "ID", "NL").c_str();
    settings.region = ini.ReadString("LANGUAGE", "Region", settings.language_id.c_str()).c_str();
    // Only a port a connection can use replaces the default.
    const int port = ini.ReadInteger("UPDATE", "Port", kDefaultUpdatePort);
    settings.update_port = port > 0 && port <= 65535 ? port : kDefaultUpdatePort;
    int download = ini.ReadInteger("UPDATE", "HttpPort", kUpdateDownloadPort);
    settings.download_port = download > 0 && download <= 65535 ? download : kUpdateDownloadPort;
    settings.update_host =
        ini.ReadString("UPDATE", "Adress", DefaultUpdateHost(settings.language_id).c_str()).c_str();
    return settings;
}

void ClearInfoSetting(const QNVString& aIniPath)
{
    TIniFile ini(aIniPath.c_str());
    ini.WriteInteger("SettingsDialog", "Info", 0);
}
