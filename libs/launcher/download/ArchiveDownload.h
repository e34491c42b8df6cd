// The update archives' download: the launcher's HTTP client, whose event messages reach
// the update flow as typed events.
#pragma once

#include "libs/launcher/download/c_network_download_http.h"
#include "libs/launcher/UpdateFlowPorts.h"

class ArchiveDownload : public UpdateDownloadPort
{
public:
    ArchiveDownload();
    ~ArchiveDownload() override;

    // The port the archives are fetched from (6019 unless set).
    void SetPort(int aPort) { mHttp.set_port(aPort); }

    bool Start(const QNVString& aUrl, QNVMemoryStream& aTarget) override;
    void Abort() override;
    void Collect(std::vector<DownloadEvent>& aEvents) override;

private:
    c_network_download_http mHttp;
};
