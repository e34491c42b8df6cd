// What the launcher and the update server agree on: the update check is message 1001
// of the message server (request "version=V;lng=L;", answered under the same number),
// and the archives are fetched over HTTP from port 6019 of their host.
#pragma once

constexpr int kUpdateCheckMessage = 1001;
constexpr int kUpdateDownloadPort = 6019;
