// What the update flow asks of the world outside it: the connection to the update
// server, the archive download, and the disk (unpacking, the version number, the hand-off
// to the runner). The launcher answers with the network and the platform; tests answer
// for themselves.
#pragma once

#include "libs/launcher/UpdateFlowEvents.h"

#include "libs/foundation/text/QNVString.h"
#include "libs/update/UpdateProtocol.h"

#include <vector>

class QNVMemoryStream;
class UpdateArchiveTarget;

class UpdateCheckPort
{
public:
    virtual ~UpdateCheckPort() = default;
    // Starts connecting; false when the connection cannot start at all.
    virtual bool Connect(const QNVString& aHost, int aPort) = 0;
    // Sends the check's text unscrambled, the reply awaited for aTimeoutMs.
    virtual bool SendRequest(const QNVString& aText, int aTimeoutMs) = 0;
    virtual void Disconnect() = 0;
    // Appends what happened since the previous call, oldest first.
    virtual void Collect(std::vector<CheckEvent>& aEvents) = 0;
};

class UpdateDownloadPort
{
public:
    virtual ~UpdateDownloadPort() = default;
    // Starts fetching aUrl into aTarget (which outlives the download); false when it
    // does not start.
    virtual bool Start(const QNVString& aUrl, QNVMemoryStream& aTarget) = 0;
    virtual void Abort() = 0;
    // Appends what happened since the previous call, oldest first.
    virtual void Collect(std::vector<DownloadEvent>& aEvents) = 0;
};

class UpdateDiskPort
{
public:
    virtual ~UpdateDiskPort() = default;
    // Opens the downloaded archive; false when it is no readable archive.
    virtual bool OpenArchive(const QNVMemoryStream& aArchive) = 0;
    // Unpacks the open archive beside the launcher, handing a script to aTarget; 0 or
    // the reader's code. The archive is closed afterwards either way.
    virtual int UnpackArchive(int aVersion, UpdateArchiveTarget& aTarget) = 0;
    // Records the installed version number; false when it was not written.
    virtual bool WriteVersion(int aVersion) = 0;
    // Starts the runner with these arguments; false (with the platform's error) when it
    // did not start.
    virtual bool StartRunner(const QNVString& aArguments, int& aError) = 0;
};
