// The update flow's server replies: the check's reply (its error code, the update list, a
// web link, the disk space it needs) read by the flow, and every archive's HTTP response
// taken in pieces by the download's response reader, its end turned into the flow's events
// as the download port does, until the run ends. Input: a piece size byte (0: whole), the
// check's reply text, a 0 byte, then the response each archive gets.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/launcher/UpdateFlow.h"
#include "libs/launcher/download/HttpResponseReader.h"
#include "libs/network/c_network_connection.h"
#include "libs/network/network_frame.h"

#include <algorithm>
#include <cstring>

namespace
{
struct QuietCheck : UpdateCheckPort
{
    bool Connect(const QNVString&, int) override { return true; }
    bool SendRequest(const QNVString&, int) override { return true; }
    void Disconnect() override {}
    void Collect(std::vector<CheckEvent>&) override {}
};

// Each archive's response arrives in pieces of the input's size through the reader; the
// peer closes the connection after it.
struct ResponseDownload : UpdateDownloadPort
{
    const char* response = nullptr;
    int length = 0;
    int piece = 0;
    QNVMemoryStream* target = nullptr;
    HttpResponseReader reader;
    HttpResponseReader::Ending ending = HttpResponseReader::kEndedHere;
    int starts = 0;
    int completes = 0;

    bool Start(const QNVString&, QNVMemoryStream& aTarget) override
    {
        target = &aTarget;
        reader.Begin(&aTarget);
        ++starts;
        return true;
    }
    void Abort() override {}
    void Collect(std::vector<DownloadEvent>& aEvents) override
    {
        if (target == nullptr)
            return;
        aEvents.push_back(DownloadConnected{0});
        // What the connection holds: the bytes not taken, then the next piece.
        std::vector<char> held;
        int offered = 0;
        int closeCode = 0;
        while (offered < length && closeCode == 0)
        {
            const int count = piece > 0 ? std::min(piece, length - offered) : length - offered;
            held.insert(held.end(), response + offered, response + offered + count);
            offered += count;
            const HttpResponseReader::Receipt receipt =
                reader.Receive(held.data(), static_cast<int>(held.size()), network_receive_buffer_size);
            KV_FUZZ_CHECK(receipt.consumed >= 0 && receipt.consumed <= static_cast<int>(held.size()));
            held.erase(held.begin(), held.begin() + receipt.consumed);
            closeCode = receipt.close_code;
            if (receipt.body)
            {
                KV_FUZZ_CHECK(reader.Percent() >= 0 && reader.Percent() <= 100);
                KV_FUZZ_CHECK(reader.ContentLength() == 0 || reader.Received() <= reader.ContentLength());
                aEvents.push_back(DownloadProgress{reader.ContentLength(), static_cast<int>(reader.Received()),
                                                   reader.Percent(), 0.0f});
            }
        }
        const int error = closeCode != 0 ? closeCode : c_network_connection::error_peer_closed;
        ending = reader.End(false, error);
        KV_FUZZ_CHECK(reader.Received() == target->Size());
        switch (ending)
        {
            case HttpResponseReader::kComplete:
                KV_FUZZ_CHECK(reader.Status() == 200 && closeCode == 0);
                KV_FUZZ_CHECK(reader.ContentLength() == 0 || reader.Received() == reader.ContentLength());
                ++completes;
                aEvents.push_back(DownloadComplete{});
                break;
            case HttpResponseReader::kHttpFailed: aEvents.push_back(DownloadFailed{0, reader.Status()}); break;
            case HttpResponseReader::kBroken: aEvents.push_back(DownloadFailed{error, 0}); break;
            case HttpResponseReader::kEndedHere: KV_FUZZ_CHECK(false); break;
        }
        target = nullptr;
    }
};

struct AcceptingDisk : UpdateDiskPort
{
    int unpacked = 0;
    bool OpenArchive(const QNVMemoryStream&) override { return true; }
    int UnpackArchive(int, UpdateArchiveTarget&) override
    {
        ++unpacked;
        return 0;
    }
    bool WriteVersion(int) override { return true; }
    bool StartRunner(const QNVString&, int&) override { return false; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const bool sSpace = []
    {
        // Ten gigabytes free, whatever the machine has.
        UpdateList::SetFreeSpaceQuery(
            [](long long& aFreeBytes)
            {
                aFreeBytes = 10LL * 1024 * 1024 * 1024;
                return true;
            });
        return true;
    }();
    (void)sSpace;
    if (aSize == 0)
        return 0;
    const char* data = reinterpret_cast<const char*>(aData) + 1;
    const size_t size = aSize - 1;
    const char* zero = static_cast<const char*>(std::memchr(data, 0, size));
    const size_t replyLength = zero ? static_cast<size_t>(zero - data) : size;

    QuietCheck check;
    ResponseDownload download;
    download.piece = aData[0];
    if (zero)
    {
        download.response = zero + 1;
        download.length = static_cast<int>(size - replyLength - 1);
    }
    AcceptingDisk disk;
    UpdateFlow flow(check, download, disk);
    flow.SetInstalledVersion(1);
    flow.Start();
    flow.Handle(CheckConnected{0});
    flow.Handle(CheckReply{QNVString(std::string(data, replyLength).c_str()), false});
    KV_FUZZ_CHECK(flow.Stage() != UpdateStage::Checking);

    // Archives are fetched in the list's order: ascending versions.
    int lastVersion = flow.Current() ? flow.Current()->version : 0;
    while (flow.Stage() == UpdateStage::Installing)
    {
        const int before = download.starts;
        flow.Poll();
        KV_FUZZ_CHECK(flow.Stage() != UpdateStage::Installing || download.starts == before + 1);
        if (flow.Current() != nullptr)
        {
            KV_FUZZ_CHECK(flow.Current()->version >= lastVersion);
            lastVersion = flow.Current()->version;
        }
    }
    // Every archive that arrived whole was unpacked; no script, so the run ends on a page.
    KV_FUZZ_CHECK(disk.unpacked == download.completes);
    KV_FUZZ_CHECK(flow.Stage() == UpdateStage::Result || flow.Stage() == UpdateStage::StartPage);
    if (flow.Outcome().view == UpdateOutcome::kSuccess && flow.Stage() == UpdateStage::Result)
        KV_FUZZ_CHECK(download.completes == flow.List().Count());
    // A seed's reply reaches the list, and its archives' responses the reader.
    KV_FUZZ_SEED_REACHED(flow.List().Count() > 0 &&
                         (download.starts == 0 || download.ending == HttpResponseReader::kComplete));
    return 0;
}
