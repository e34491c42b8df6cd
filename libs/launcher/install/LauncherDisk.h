// The update flow's disk: unpacking the downloaded archives beside the launcher, the
// installed version number, and the start of the runner.
#pragma once

#include "libs/launcher/UpdateFlowPorts.h"

#include <functional>

class TUnzip;

class LauncherDisk : public UpdateDiskPort
{
public:
    LauncherDisk() = default;
    ~LauncherDisk() override;
    LauncherDisk(const LauncherDisk&) = delete;
    LauncherDisk& operator=(const LauncherDisk&) = delete;

    bool OpenArchive(const QNVMemoryStream& aArchive) override;
    int UnpackArchive(int aVersion, UpdateArchiveTarget& aTarget) override;
    bool WriteVersion(int aVersion) override;
    bool StartRunner(const QNVString& aArguments, int& aError) override;

    // Replaces the start of the runner (tests); null starts "Kickvale.prg" beside the
    // launcher. Answers whether the runner started, with the platform's error if not.
    std::function<bool(const QNVString& aArguments, int& aError)> OnStartRunner;

private:
    void CloseArchive();

    TUnzip* mArchive = nullptr;
};
