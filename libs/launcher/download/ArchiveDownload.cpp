/*
 * Turns the HTTP client's queued messages into typed events for the update flow. Start hands the
 * target stream to the client, which writes the body into it while the download runs, so the
 * stream has to outlive it. Collect is called again and again and appends to the caller's vector
 * without clearing it.
 */
#include "libs/launcher/download/ArchiveDownload.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/network/network_frame.h"

#include <cstring>

namespace
{
// The int32 at aIndex of an event's body; 0 when the body is shorter.
int BodyInt(const c_network_message& aEvent, int aIndex)
{
    // Fields are 4 bytes wide: index 2 starts at byte 8 and needs a body of at least 12.
    int at = aIndex * 4;
    return aEvent.length >= at + 4 ? network_read_int32(aEvent.body + at) : 0;
}
}

ArchiveDownload::ArchiveDownload()
{
    mHttp.init();
}

ArchiveDownload::~ArchiveDownload()
{
    mHttp.release();
}

bool ArchiveDownload::Start(const QNVString& aUrl, QNVMemoryStream& aTarget)
{
    return mHttp.start(aUrl, &aTarget);
}

void ArchiveDownload::Abort()
{
    mHttp.abort();
}

void ArchiveDownload::Collect(std::vector<DownloadEvent>& aEvents)
{
    // The list stays valid only until the next collect(), so the values are copied out here.
    c_network_message_list& events = mHttp.collect();
    for (int i = 0; i < events.count(); ++i)
    {
        const c_network_message& event = *events.get(i);
        switch (event.type)
        {
            case c_network_download_http::event_connect:
                aEvents.push_back(DownloadConnected{BodyInt(event, 0)});
                break;
            case c_network_download_http::event_progress:
            {
                DownloadProgress progress;
                progress.total = BodyInt(event, 0);
                progress.received = BodyInt(event, 1);
                progress.percent = BodyInt(event, 2);
                // The rate is a float32 behind three int32 fields, at bytes 12 to 15; a shorter
                // body leaves the struct's own initial value.
                if (event.length >= 16)
                    std::memcpy(&progress.rate, event.body + 12, 4);
                aEvents.push_back(progress);
                break;
            }
            case c_network_download_http::event_complete: aEvents.push_back(DownloadComplete{}); break;
            case c_network_download_http::event_failed:
                aEvents.push_back(DownloadFailed{BodyInt(event, 0), BodyInt(event, 1)});
                break;
            case c_network_download_http::event_ended: aEvents.push_back(DownloadEnded{}); break;
            default: break;
        }
    }
}
