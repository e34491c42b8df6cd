/*
 * Checks the sample files by writing each into a scratch folder and reading it back with the code
 * that loads that format. What comes back is compared with objects built in memory, with another
 * entry of the same file, or with fixed texts. The scene and the account file are also saved again
 * and must give the same bytes, which shows that loading loses nothing the file holds. The
 * protocol case ties two samples together: the last network message must carry exactly the package
 * sample, and a receiving client must turn it into the expected calls.
 */
#include <doctest/doctest.h>

#include "tools/formatsample/FormatSamples.h"
#include "tools/scenetool/BallScene.h"
#include "tools/scenetool/FigureScene.h"

#include "tests/libs/match_engine/protocol/protocol_test_support.h"
#include "tests/TestWorkFolder.h"

#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/pack/QNVVirtualStream.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/network/c_network_message.h"
#include "libs/network/c_network_message_client.h"

#include <string>
#include <vector>

namespace
{
// Writes one sample into the scratch folder and answers its bytes.
std::string WriteSample(const TestScratchFolder& folder, const char* name,
                        bool (*write)(const std::string&, std::string&))
{
    // The writer gets the full path while Read takes the bare name, both within the same scratch
    // folder. An empty file is refused here, so callers may take the address of the first byte.
    std::string error;
    REQUIRE_MESSAGE(write(folder.Path(name).string(), error), error);
    const std::string bytes = folder.Read(name);
    REQUIRE_FALSE(bytes.empty());
    return bytes;
}

// Reads a whole entry by name. The pack must be open already, and the buffer gets its full size
// first because Read fills it in place.
std::string EntryBytes(QNVPackFile& pack, const char* name)
{
    QNVVirtualStream entry;
    REQUIRE(entry.Open(&pack, name));
    std::string bytes(static_cast<size_t>(entry.Size()), '\0');
    REQUIRE(entry.Read(&bytes[0], entry.Size()));
    return bytes;
}
} // namespace

TEST_CASE("format samples: the scene file loads as the game loads it, and writes back the same bytes")
{
    TestScratchFolder folder("scene");
    const std::string bytes = WriteSample(folder, "scene.nif", WriteSceneSample);

    NiFile::OpenPack(nullptr, "scratch/scene", nullptr); // loose files from the folder, below the work folder
    NiStream loaded;
    // The result is kept and the lookup folder replaced before anything is required. A REQUIRE
    // that failed straight after loading would leave the scratch folder set for the test cases
    // that follow.
    const bool read = loaded.LoadFile("scene.nif");
    NiFile::OpenPack(nullptr, "", nullptr);
    REQUIRE_MESSAGE(read, std::string(NiStream::GetErrorText()));
    REQUIRE(loaded.GetObjectCount() == 2);
    // Built afresh as the expected scenes; the file must hold them in this order, figure first.
    NiPointer<NiNode> figure = BuildFigureScene();
    NiPointer<NiNode> ball = BuildBallScene();
    CHECK(loaded.GetObjectAt(0)->EqualTo(figure));
    CHECK(loaded.GetObjectAt(1)->EqualTo(ball));

    NiStream again;
    // Inserted in the order they were loaded, since a different order would change the bytes.
    again.InsertObject(loaded.GetObjectAt(0));
    again.InsertObject(loaded.GetObjectAt(1));
    REQUIRE(again.SaveFile(folder.Path("again.nif").string().c_str()));
    CHECK(folder.Read("again.nif") == bytes);
}

TEST_CASE("format samples: the pack lists its two entries, and the enciphered one deciphers to the plain one")
{
    TestScratchFolder folder("pack");
    WriteSample(folder, "pack.dat", WritePackSample);

    // The constructor's flag has to match the file: without it the pack must fail to open, with it
    // the same file opens.
    CHECK_FALSE(QNVPackFile(false).Open(folder.Path("pack.dat").string().c_str())); // scrambled
    QNVPackFile pack(true);
    REQUIRE(pack.Open(folder.Path("pack.dat").string().c_str()));
    REQUIRE(pack.EntryCount() == 2);
    CHECK(pack.EntryName(0) == "data\\sample.res");
    CHECK(pack.EntryName(1) == "data\\sample.txt");

    const std::string table = EntryBytes(pack, "data\\sample.txt");
    CHECK(table.compare(0, 8, "ID\tName\t") == 0);
    // Makes sure the sample exercises the padding: a table that filled its last block would pass
    // the size check below without any.
    REQUIRE(table.size() % 8 != 0); // the cipher pads the last block
    const std::string resource = EntryBytes(pack, "data\\sample.res");
    // The table's length rounded up to whole blocks of 8, plus 14 bytes. A table of 20 bytes would
    // give 27 / 8 = 3 blocks, or 24 bytes, and an entry of 38.
    CHECK(resource.size() == 14 + (table.size() + 7) / 8 * 8);
    QNVMemoryStream source;
    QNVMemoryStream plain;
    REQUIRE(source.Write(resource.data(), static_cast<int>(resource.size())));
    // Writing leaves the stream at its end, so it is wound back for the decryption to read from
    // the first byte.
    REQUIRE(source.Seek(0));
    REQUIRE(QNVDecryptStream(kQNVBlowfishKey, &source, &plain));
    // Compares the full length as well as the content, so padding left on the end would fail.
    CHECK(std::string(reinterpret_cast<const char*>(plain.Buffer()), static_cast<size_t>(plain.Size())) ==
          table);
}

TEST_CASE("format samples: the account file reads back to the sample club and saves the same bytes")
{
    TestScratchFolder folder("club");
    const std::string bytes = WriteSample(folder, "club.sac", WriteClubSample);

    c_account_data club;
    MakeSampleClub(club);
    c_account_data back;
    REQUIRE(back.load_sac_file(folder.Path("club.sac").string().c_str()));
    CHECK(back.file_flag == club.file_flag);
    CHECK(back.account_name == club.account_name);
    CHECK(back.email == club.email);
    CHECK(back.password.IsEmpty()); // never kept on disk
    CHECK(back.world_name == club.world_name);
    CHECK(back.lobby_status_flag == club.lobby_status_flag);
    // Required before the loop so that each index is valid in both lists. Keys are compared by
    // position, so their order must survive too.
    REQUIRE(back.blocked.Count() == club.blocked.Count());
    for (int i = 0; i < club.blocked.Count(); ++i)
        CHECK(back.blocked.Key(i) == club.blocked.Key(i));

    // Saves the loaded account, not the one built in memory. Its password is empty, and the bytes
    // must still match.
    REQUIRE(back.save_sac_file(folder.Path("again.sac").string().c_str()));
    CHECK(folder.Read("again.sac") == bytes);
}

TEST_CASE("format samples: the frames cut by the network library carry the package the away side applies")
{
    TestScratchFolder folder("protocol");
    const std::string package = WriteSample(folder, "match_package.bin", WriteMatchPackageSample);
    std::string frames = WriteSample(folder, "network_frames.bin", WriteNetworkFramesSample);

    c_network_message_client client;
    REQUIRE(client.init(256) == 0);
    // The return value is the number of bytes taken. It must equal the whole input, so no part of
    // a frame is left waiting.
    CHECK(client.on_received(&frames[0], static_cast<int>(frames.size())) == static_cast<int>(frames.size()));
    c_network_message_list* messages = client.collect();
    // Five text messages and then the package, in the order the frames were written; the fixed
    // indexes below depend on it.
    REQUIRE(messages->count() == 6);
    const struct
    {
        int type;
        const char* body;
    } texts[] = {
        {MSG_TEXT_BOOST, "boost=2"},
        {MSG_TEXT_GOAL, "id=1009;team=1;"},
        {MSG_TEXT_OFFENCE, "id=1018;color=1;"},
        {MSG_TEXT_END_GAME, "reason=2;t1score=4;t2score=3;"},
        {MSG_TEXT_FORM, "id=1003;vorm=87;"},
    };
    for (int i = 0; i < 5; ++i)
    {
        CAPTURE(i);
        CHECK(messages->get(i)->type == texts[i].type);
        // Built from pointer and length, so the comparison does not depend on a terminating zero.
        // The package below needs this too, as binary data may contain zeros.
        CHECK(std::string(messages->get(i)->body, static_cast<size_t>(messages->get(i)->length)) ==
              texts[i].body);
    }
    const c_network_message* last = messages->get(5);
    CHECK(last->type == MSG_PACKAGE);
    CHECK(std::string(last->body, static_cast<size_t>(last->length)) == package);

    protocol_client away(1);
    away.network.receive(messages);
    // Compared as a whole list: a call that is missing, extra or out of order fails just like one
    // with a wrong value.
    const std::vector<std::string> applied = {
        "clock start",
        "command 7 p3 t1-2 f0.5 (1,2,0)->(3,4,0)",
        "targeted 8 p4 t2-2.75 f-0.25 (-5,6,0.5)->(20,-3,0) v18.5",
        "card t10.25 c301 p5 target16 stop0",
        "info t10.5 i12 p5 target17",
        "team card t11 c10002 team0 6/7 stop0",
        "owner t11.25 p9",
        "goal t12 team0 p9 1:0",
        "play t12.5",
        "position -23 t13 team1 (52.5,34,0)",
        "offence t14 p18 type2 (10,-5,0)",
        "(1.5,-2,0) (2,-2.5,0) conflict t16 xa5c30f01 c207 p6/19 type2 out1",
        "turn t15.5 team1",
        "end game t90 r3",
        "remote time 3 15.75",
    };
    CHECK(away.receiver.calls == applied);
}
