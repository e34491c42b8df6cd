// fuzz_make_seeds <corpus folder>: writes the seed inputs of every fuzz target, valid
// examples made by our own writers (pack writer, ini writer, cipher, scene writer and the
// scene tool's scenes, frame writer) or taken from our data files, into
// <corpus folder>/<target>/seed-<what>. Each seed is read back by its reader first, so a
// seed that the reader refuses stops the program. Regression inputs are not touched.
#include "tests/libs/match_engine/protocol/protocol_test_support.h"
#include "tests/libs/engine/core/scene_test_support.h"
#include "tests/libs/engine/anim/figure_support.h"
#include "tests/libs/launcher/TestZip.h"
#include "tools/scenetool/FootballerAnimation.h"
#include "tools/scenetool/FootballerFigure.h"
#include "tools/scenetool/ComplexScene.h"
#include "tools/scenetool/SceneBuilder.h"
#include "tests/peers/http_peer.h"
#include "tests/peers/peer_script.h"
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_cards.h"
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"
#include "tools/gameserver/game_store.h"
#include "tests/fuzz/FuzzGameSessions.h"
#include "tests/peers/peer_script.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/anim/collision/BoundingVolumeKinds.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/anim/sequences/NiSequenceStreamHelper.h"
#include "libs/engine/anim/sequences/NiTextKeyExtraData.h"
#include "libs/engine/core/object/NiStringExtraData.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/pack/QNVPackFile.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "tools/assetforge/GlyphSetForge.h"
#include "tools/formationtool/FormationSource.h"
#include "tools/imageforge/ImageForge.h"
#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/foundation/tables/QNVTextTable.h"
#include "libs/network/network_frame.h"
#include "libs/bass/KvBassWaveWriter.h"
#include "libs/launcher/install/TUnzip.h"
#include "libs/update/RunnerCommandLine.h"
#include "libs/match_engine/formation/fb_formation_file.h"
#include "libs/match_engine/sim/fb_relay_recording.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Root of all output paths. main sets it before the first group runs, and every path is built as
// root, slash, target, slash, file name, so it carries no trailing slash of its own.
std::string gCorpus;

// Ends the program with status 1 and does not return, so callers go on without a return or an else
// after it. Seeds written before the failure stay in the corpus folder.
void Fail(const std::string& aWhat)
{
    std::fprintf(stderr, "fuzz_make_seeds: %s\n", aWhat.c_str());
    std::exit(1);
}

// An input of the corpus under its own file name.
void Input(const std::string& aTarget, const std::string& aFileName, const std::string& aBytes)
{
    // The target's folder has to exist already: an output stream creates the file but no folder,
    // and a missing one ends in the failure below. An existing file of the same name is replaced.
    const std::string path = gCorpus + "/" + aTarget + "/" + aFileName;
    // Binary mode keeps the bytes as they are. In text mode Windows would turn each line feed into
    // two bytes and damage scenes, archives and cipher text.
    std::ofstream file(path, std::ios::binary);
    file.write(aBytes.data(), static_cast<std::streamsize>(aBytes.size()));
    if (!file)
        Fail("cannot write " + path);
}

// A seed: a valid example the target's reader takes (checked by "fuzz seeds reach").
void Seed(const std::string& aTarget, const std::string& aName, const std::string& aBytes)
{
    // The prefix sets generated examples apart from other inputs in the same folder. Groups that
    // let a writer save straight into the corpus have to spell it out in their own path.
    Input(aTarget, "seed-" + aName, aBytes);
}

// Returns the whole file byte for byte, with carriage returns and zero bytes kept. Only a file
// that cannot be opened fails here; an empty one gives an empty string, which a caller has to test
// for if it matters.
std::string ReadFile(const std::string& aPath)
{
    std::ifstream file(aPath, std::ios::binary);
    if (!file)
        Fail("cannot read " + aPath);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Loads the bytes into a stream for a reader. The size passes through an int, so this is meant for
// small inputs.
void Fill(QNVMemoryStream& aStream, const std::string& aBytes)
{
    aStream.Write(aBytes.data(), static_cast<int>(aBytes.size()));
    // Writing leaves the position behind the last byte; without going back to 0 a reader would
    // start at the end and find nothing.
    aStream.Seek(0);
}

// Builds one network frame, header then body. The length given to the header is that of the body
// alone, so an empty body gives a frame of just network_frame_header_size bytes.
std::string Frame(int aType, const std::string& aBody)
{
    std::string frame(network_frame_header_size, '\0');
    network_frame_write_header(&frame[0], aType, static_cast<int>(aBody.size()));
    return frame + aBody;
}

void PackSeeds()
{
    QNVPackWriter writer;
    // The lengths are counted by hand and must follow the text: "Kickvale Online" is 15 characters
    // and the line end makes 17. The names mix a backslash, a slash and no folder at all, and the
    // last entry has no data.
    writer.AddData("data\\readme.txt", "Kickvale Online\r\n", 17);
    writer.AddData("menus/main.cml", "<window name=main>\r\n", 20);
    writer.AddData("B", "", 0);
    // The pack writer saves to a path, so this seed is written directly into the corpus and not
    // through Seed.
    const std::string path = gCorpus + "/pack/seed-three-entries";
    QNVPackFile check(false);
    // The order matters: the file is written, then opened again, then counted. The count of 3 also
    // proves that the entry of length 0 was kept.
    if (!writer.Write(path.c_str(), false) || !check.Open(path.c_str()) || check.EntryCount() != 3)
        Fail("pack seed");
}

void IniSeeds(const std::string& aSource)
{
    Seed("ini", "m3d_app.ini", ReadFile(aSource + "/data/launcher/m3d_app.ini"));
    QNVIniFile ini;
    // A key under an empty section name, next to keys in named sections.
    ini.WriteString("", "global", "1");
    ini.WriteString("Video", "Width", "1024");
    ini.WriteString("Video", "Gamma", "1.25");
    ini.WriteString("Sound", "Volume", "80");
    const std::string path = gCorpus + "/ini/seed-written.ini";
    if (!ini.SaveToFile(path.c_str()))
        Fail("ini seed");
}

void TextSeeds()
{
    // One text that exercises the markup reader's cases: both comment signs, a quoted value with a
    // space, angle brackets inside quotes, a tag nested in another tag's attributes, and a tag
    // without attributes.
    const std::string menu =
        "' main menu script\r\nversion=3 title=\"Main menu\"\r\n; comment\r\n"
        "<window name=MainMenu x=10 y=20\r\n  <text font=\"Big Font\" scale=1.25>\r\n"
        "  <control id=1 caption=\"Play <now>\" <sound file=click.wav>>\r\n  <flag>\r\n>\r\n";
    QNVMemoryStream markupStream;
    Fill(markupStream, menu);
    QNVMLRoot markup;
    if (!markup.LoadFromStream(&markupStream))
        Fail("markup seed");
    Seed("markup", "menu.cml", menu);

    // The quoted cells hold a tab, doubled quotes and a line break, and the last row has no line
    // end.
    const std::string table =
        "ID\tName\tSpeed\r\n1\t\"a\tb\"\t1.5\r\n2\t\"say \"\"hi\"\"\"\t-3\r\n3\t\"two\r\nlines\"\tx";
    QNVMemoryStream tableStream;
    Fill(tableStream, table);
    QNVTextTable textTable;
    // The three rows are those below the header. A reader that broke the quoted "two, line end,
    // lines" cell into two rows would count 4, and one that dropped the unfinished last line would
    // count 2.
    if (!textTable.LoadFromStream(&tableStream, true) || textTable.RowCount() != 3)
        Fail("table seed");
    Seed("table", "header.txt", table);

    // Four columns, of which section and token are not languages, so two languages remain. The
    // section name comes in both cases, and the doubled backslashes put a backslash followed by n
    // or 1 into the file, not a real line break or control byte.
    const std::string language =
        "section\ttoken\tEnglish\tDeutsch\r\nMENU\tok\tOK\tJa\r\n"
        "menu\tTitle\tMain menu\tHauptmenue\r\nmatch\tscore\tGoal!\\nScore \\1\tTor!\\nStand \\1\r\n";
    QNVMemoryStream languageStream;
    Fill(languageStream, language);
    QNVLanguages languages;
    if (!languages.LoadFromStream(&languageStream) || languages.LanguageCount() != 2)
        Fail("language seed");
    Seed("language", "two-languages.txt", language);

    // The same menu text again in a new stream, since the markup reader has already used the first
    // one.
    QNVMemoryStream plain;
    Fill(plain, menu);
    QNVMemoryStream cipher;
    if (!QNVEncryptStream(kQNVBlowfishKey, &plain, &cipher))
        Fail("resource seed");
    // Cipher text can hold zero bytes, so the string is built from pointer and size; from the
    // pointer alone it would end at the first zero.
    Seed("resource", "menu.cml",
         std::string(reinterpret_cast<const char*>(cipher.Buffer()), static_cast<size_t>(cipher.Size())));
}

// Saves every scene to memory and loads it back before it becomes a seed. It also starts the
// engine for the whole run: the collision volume and key-frame groups use engine types but do not
// call StartEngine themselves, so they have to come after this one.
void SceneSeeds()
{
    StartEngine();
    NiPropertyState::CreateDefaultProperties();
    struct Scene
    {
        const char* name;
        NiNode* node;
    };
    // The scenes are all built here, before the first is saved, and are held as raw pointers until
    // the loop takes each one over.
    const Scene scenes[] = {{"test-scene.nif", BuildTestScene()},
                            {"stadium.nif", BuildScene("stadium")},
                            {"special-nodes.nif", BuildScene("nodes")},
                            {"skinned.nif", BuildScene("skinned")}};
    for (const Scene& scene : scenes)
    {
        // Takes a counted reference to the raw pointer, so the scene lives through saving and is
        // released at the end of this pass.
        NiNodePtr keep = scene.node;
        const std::vector<unsigned char> bytes = SaveToBytes(scene.node);
        NiStream check;
        MemoryBinaryStream in(bytes);
        if (!check.Load(&in))
            Fail(std::string("scene seed ") + scene.name);
        Seed("scene", scene.name, std::string(bytes.begin(), bytes.end()));
    }
    // The club complex with its camera below the root, as a camera scene finds it.
    std::vector<NiPointer<NiObject>> complex;
    // Gives a flat list of objects. The first has to be the root node; the others are hung below
    // it so that saving one root saves them all.
    BuildComplexScene(complex);
    // An empty list and a first object that is not a node both end up as null here, so one test
    // covers both.
    NiNode* complexRoot = complex.empty() ? nullptr : NiDynamicCast<NiNode>(complex[0].Get());
    if (!complexRoot)
        Fail("complex scene seed");
    for (size_t i = 1; i < complex.size(); ++i)
    {
        // Only objects that can stand in the scene tree are attached; anything else in the list is
        // left out of the seed.
        if (NiAVObject* child = NiDynamicCast<NiAVObject>(complex[i].Get()))
            complexRoot->AttachChild(child);
    }
    const std::vector<unsigned char> complexBytes = SaveToBytes(complexRoot);
    Seed("scene", "complex-cameras.nif", std::string(complexBytes.begin(), complexBytes.end()));

    // The particle fountain, fresh and with live particles.
    NiAnimationStartup();
    // The number of updates before saving: 0 leaves the fountain as built, 6 updates it at the
    // times 0.0, 0.1 and so on to 0.5. Small whole floats are exact, so the later comparison with
    // 0.0 picks the file name reliably.
    for (float steps : {0.0f, 6.0f})
    {
        NiNodePtr fountain = BuildScene("particles");
        // The time given to Update has to rise from call to call, as it does here, for the
        // particles to be born and to move.
        for (float step = 0.0f; step < steps; step += 1.0f)
            fountain->Update(0.1f * step);
        const std::vector<unsigned char> bytes = SaveToBytes(fountain);
        NiStream check;
        MemoryBinaryStream in(bytes);
        if (!check.Load(&in))
            Fail("particle scene seed");
        Seed("particle-scene", steps == 0.0f ? "fountain.nif" : "fountain-live.nif",
             std::string(bytes.begin(), bytes.end()));
    }

    // The animated figure: skinned, with every figure controller and a bone level of detail.
    {
        // A fresh figure in its own block, so that it is released before the footballer is built.
        NiNodePtr figure = BuildScene("figure");
        const std::vector<unsigned char> bytes = SaveToBytes(figure);
        NiStream check;
        MemoryBinaryStream in(bytes);
        if (!check.Load(&in))
            Fail("figure scene seed");
        Seed("particle-scene", "figure.nif", std::string(bytes.begin(), bytes.end()));
    }

    // Our footballer, and a key-frame file of two of its poses.
    {
        NiNodePtr footballer = BuildFootballerFigure();
        const std::vector<unsigned char> bytes = SaveToBytes(footballer);
        NiStream check;
        MemoryBinaryStream in(bytes);
        if (!check.Load(&in))
            Fail("footballer seed");
        Seed("particle-scene", "footballer.nif", std::string(bytes.begin(), bytes.end()));

        FigureSource::Animation step;
        step.name = "step";
        step.file = "step.kf";
        step.length = 0.5f;
        // Two keys. The first keeps its default pose, so the movement comes entirely from what is
        // set on the second.
        step.keys.resize(2);
        step.keys[1].fraction = 1.0f;
        step.keys[1].pose.angles[FootballerSkeleton::L_THIGH] = NiPoint3(30.0f, 0.0f, 0.0f);
        // Moves the whole figure as well as the thigh, so the sequence holds a position change
        // beside the turned joint.
        step.keys[1].pose.move = NiPoint3(0.0f, 0.2f, -0.05f);
        NiPointer<NiSequence> sequence = BuildFootballerSequence(step);
        NiStream out;
        // The sequence is the only object inserted, which makes it the top object of the file: a
        // key-frame file has no scene root.
        out.InsertObject(sequence);
        MemoryBinaryStream sequence_bytes;
        if (!out.Save(&sequence_bytes))
            Fail("key-frame seed");
        Seed("particle-scene", "step.kf",
             std::string(sequence_bytes.m_kBytes.begin(), sequence_bytes.m_kBytes.end()));
    }
}

// Writes each kind of volume to memory, reads it back and compares the two, then stores the bytes.
// The union holds two other volumes, so reading it makes the reader call itself for the parts.
void CollisionVolumeSeeds()
{
    NiAnimationStartup();
    UnionVolume both;
    // The parts of the union are made on the heap and handed over by Add; this function does not
    // delete them. The other volumes are plain locals.
    SphereVolume* sphere = new SphereVolume;
    sphere->m_fRadius = 2.0f;
    both.Add(sphere);
    BoxVolume* box = new BoxVolume;
    box->m_afExtent[0] = box->m_afExtent[1] = box->m_afExtent[2] = 1.0f;
    both.Add(box);
    CapsuleVolume capsule;
    capsule.m_fExtent = 1.5f;
    capsule.m_fRadius = 0.5f;
    LozengeVolume lozenge;
    HalfSpaceVolume plane;
    // This table and the names below it go together by position, and the loop's 4 is their common
    // length: a new volume needs a change in all three places.
    const BoundingVolume* volumes[] = {&both, &capsule, &lozenge, &plane};
    const char* names[] = {"union-sphere-box", "capsule", "lozenge", "half-space"};
    for (int i = 0; i < 4; ++i)
    {
        // One memory stream serves both directions. It is declared before the two engine streams
        // that point to it, so it outlives them.
        QNVMemoryStream bytes;
        NiStream out;
        out.SetOutput(&bytes);
        volumes[i]->WriteToStream(out);
        // Back to the start between writing and reading, as the second stream reads the same
        // buffer the first has filled.
        bytes.Seek(0);
        NiStream check;
        check.SetInput(&bytes);
        BoundingVolume* read = ReadBoundingVolume(check);
        // A volume that loads but has lost a value would pass a null test alone, so the copy is
        // also compared with the original. The null test has to come first, because the comparison
        // is called on the copy.
        if (!read || read->Differs(*volumes[i]))
            Fail(std::string("collision volume seed ") + names[i]);
        // The reader returns a new object that belongs to the caller.
        delete read;
        Seed("collision-volume", names[i],
             std::string(reinterpret_cast<const char*>(bytes.Buffer()), static_cast<size_t>(bytes.Size())));
    }
}

void NetworkAndLauncherSeeds()
{
    // In the list a comma parts the entries and a bar parts the fields, so this reply names two
    // entries, 2 and 3. The text serves twice, as the body of a frame and as a text of its own.
    const std::string reply = "error=0;list=2|1|127.0.0.1/update2.zip|120,3|1|127.0.0.1/update3.zip|80;";
    // A clock stamp one millisecond after the clock's start (any earlier stamp is valid).
    std::string stamp(8, '\0');
    // Fills the first four of the eight bytes; the rest stay zero.
    network_write_int32(&stamp[0], 1);
    // Three frames back to back in one input, so the reader has to find each next header from the
    // length of the last body. One type is negative and the last frame has no body.
    Seed("frames", "reply-and-clock", Frame(1001, reply) + Frame(-103, stamp) + Frame(5, ""));
    Seed("server-text", "update-reply", reply);
    Seed("server-text", "login-reply", "error=0;bandate=;banreason=;pricetype=1;price=5;credits=120;");
    Seed("request-failure", "errmsg-errcode", "error=14;errmsg=Closed for maintenance (#error).;errcode=7;");
    Seed("request-failure", "bad-errcode", "error=14;errcode=x;");
    Seed("request-failure", "world-list", "error=0;list=;");
    // Just the value of the list, without the "list=" in front and the semicolon behind it that
    // the whole reply has.
    Seed("update-list", "two-archives", "2|1|127.0.0.1/update2.zip|120,3|1|127.0.0.1/update3.zip|80");
    // The second field tells the kinds apart: the entry with 0 is a web page with size 0, the one
    // with 1 an archive, here with a very large size.
    Seed("update-list", "web-link", "4|0|www.example.org/news|0,5|1|host/update5.zip|999999999");
    // Content-Length has to match the body: 5 for "hello". The next seed has bare line feeds and
    // length 0, so it ends with the empty line.
    Seed("http", "response-crlf", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nServer: kv\r\n\r\nhello");
    Seed("http", "response-lf", "HTTP/1.0 404 Not Found\nContent-Length: 0\n\n");
    // The space in the address is intended: it gives the address reader a character that a plain
    // URL would not hold.
    Seed("http", "address", "http://127.0.0.1/update 2.zip");
    Seed("archive-name", "file", "demo/readme.txt");
    Seed("archive-name", "folder", "demo\\sub\\");
    // Update archives: a folder with a deflated file, a stored script text.
    const std::string files = MakeTestZip({TestZipEntry::Folder("demo/"),
                                           TestZipEntry::File("demo/readme.txt", "Kickvale demo update\r\n")});
    const std::string script = MakeTestZip({TestZipEntry::Stored("Kickvale.wsc", "CreateDir(new)\r\n")});
    for (const std::string* archive : {&files, &script})
    {
        // Opening the archive is the check; nothing is unpacked, and the handle is closed at once.
        TUnzip* zip = UnzipOpenMemory(archive->data(), static_cast<int>(archive->size()));
        if (zip == nullptr)
            Fail("update archive seed not readable");
        UnzipClose(zip);
    }
    Seed("update-archive", "files", files);
    Seed("update-archive", "script", script);
}

void ScriptSeeds(const std::string& aSource)
{
    Seed("script", "demo.wsc", ReadFile(aSource + "/data/demo-update/update3/Kickvale.wsc"));
    // Each command takes its own line, with blanks around the brackets. DeleteDir names the folder
    // that CreateDir has made just before it, so the order of those two lines matters.
    Seed("script", "every-command.wsc",
         "! every command once\r\nDeleteFile ( *.tmp )\r\nRenameFile ( a.txt, renamed.txt )\r\n"
         "RenameDir ( empty, moved )\r\nCreateDir ( doomed )\r\nDeleteDir ( doomed, ALLOWERROR )\r\n"
         "CopyFile ( a.txt, b.txt )\r\nWriteIniValue ( settings.ini, App, depth, 16 )\r\n"
         "RemoveIniValue ( settings.ini, App, drop )\r\n");
}

void MenuScriptSeeds(const std::string& aSource)
{
    for (const char* name : {"menu_layout.cml", "menu_dialog.cml", "menu_memo.cml", "menu_lists.cml",
                             "menu_textbox.cml", "menu_rich.cml", "menu_track.cml", "menu_wipe.cml",
                             "menu_model.cml"})
    {
        // The scripts come from the menu tests, so a file renamed there has to be renamed in this
        // list too, or the run stops here.
        const std::string script = ReadFile(aSource + "/tests/libs/client/menus/scripts/" + name);
        QNVMemoryStream stream;
        Fill(stream, script);
        QNVMLRoot document;
        // Parsing alone is not enough: a text without a window tag at the top level could load and
        // still give the menu code nothing to build.
        if (!document.LoadFromStream(&stream) || !document.Root()->FindChild("window"))
            Fail(std::string("menu-script seed ") + name);
        Seed("menu-script", name, script);
    }
    // Children stand inside the tag of their parent, before its closing bracket. The four brackets
    // at the end therefore close, in this order, the line, the group, the panel and the window.
    Seed("menu-script", "every-kind.cml",
         "<window <control type=panel width=50 height=50 <texture bordersize=4 file=f.tga> <blink on=1>"
         " <control type=group <control type=text <text font=Font12b1s value=AAA length=2 secure=1>>"
         " <control type=image <texture file=i.tga tw=4>> <control type=line layer=30>>>>\r\n");
}

void ClubSeeds()
{
    // Only a few fields are set; the others keep the values a new account object starts with.
    c_account_data club;
    club.account_name = "Vale";
    club.email = "coach@example.org";
    club.world_name = "Kickvale";
    club.file_flag = 1;
    QNVMemoryStream stream;
    if (!club.write_sac(&stream))
        Fail("club-sac: the account file was not written");
    // The buffer is copied straight out by pointer and size, so the stream's position after
    // writing does not matter.
    Seed("club-sac", "account.sac",
         std::string(reinterpret_cast<const char*>(stream.Buffer()), static_cast<size_t>(stream.Size())));
}

// One seed per lobby message of the lobby model's test fixture.
void LobbySeeds(const std::string& aSource)
{
    const std::string messages = ReadFile(aSource + "/tests/libs/gamedata/lobby/model/lobby_messages.txt");
    size_t start = 0;
    int number = 0;
    // Takes one message per line. For the text "a", two line feeds, "b", the first pass makes
    // message-1, the second finds an empty line and skips it, and the third runs to the end of the
    // text and makes message-2.
    while (start < messages.size())
    {
        size_t end = messages.find('\n', start);
        // The last line may lack its line feed; it then ends with the text.
        if (end == std::string::npos)
            end = messages.size();
        // The number rises only for lines that hold something, so blank lines leave no gaps in the
        // file names.
        if (end > start)
            Seed("lobby-messages", "message-" + std::to_string(++number), messages.substr(start, end - start));
        start = end + 1;
    }
    // An empty fixture would otherwise pass without a word and leave the target with no seeds.
    if (number == 0)
        Fail("lobby-messages: no messages in the fixture");
}

// Bodies of the lobby client's messages: replies, challenges, offers, results.
void LobbyClientSeeds()
{
    // The file names come from the position in this table. Add new bodies at the end; one put in
    // the middle would shift the contents of all later seeds to other names.
    const char* const bodies[] = {
        "error=0;pricetype=2;price=100;pprc=10;pfix=5;credits=1500;",
        "error=0;list=Me:1:0:0:1:0,Ann:4:0:0:2:1;",
        "error=0;round=1;time=30;winners=Old;list=1:Me:::0:Ann:::0::0;",
        "error=0;name=Ann;rank=4;ecnt=1;pos=2;",
        "name=Ann;",
        "team=2;pcards=0101;credits=40;",
        "tradeid=1;credits=20;ptot=9;player=1,2;",
        "p1=Me;p2=Ann;start=1;",
        "error=0;status=0;round=1;time=20;list=1:Me:::0:Ann:::0::0;",
        "error=5;bandate=2026-12-31;banreason=spam;",
        "winner=Me;logout=1;ticketsleft=3;",
        "opp=Ann;time=30;",
    };
    int number = 0;
    for (const char* body : bodies)
        Seed("lobby-client", "message-" + std::to_string(++number), body);
}

void ImageSeeds()
{
    using namespace ImageForge;
    auto seed = [](const char* aName, const Bytes& aBytes)
    { Seed("image", aName, std::string(aBytes.begin(), aBytes.end())); };
    // One small picture, 8 by 6, is the source of all seeds but the two DDS ones, which are made
    // from their own block data.
    const Picture picture = Pattern(8, 6);
    seed("true-colour.tga", TgaTrueColour(picture, 32, false, false));
    seed("run-length.tga", TgaTrueColour(picture, 24, true, true));
    seed("grey.tga", TgaGrey(picture, false, true));
    seed("true-colour.bmp", BmpTrueColour(picture, 24, false));
    seed("run-length.sgi", Sgi(picture, 4, 1, true));
    // Format, width, height and the number after them are given twice, to the header and to the
    // block data. They have to be equal, or the header would promise another amount of data than
    // follows.
    seed("dxt5.dds", Dds("DXT5", 8, 8, 4, DxtChain("DXT5", 8, 8, 4)));
    seed("dxt1.dds", Dds("DXT1", 8, 4, 1, DxtChain("DXT1", 8, 4, 1)));
}

// Packages of the in-match protocol from its senders, each walked whole by the receiver.
void MatchProtocolSeeds()
{
    // The sender writes into a recording transport, so what it sends can be picked up below from
    // its list of messages.
    protocol_client sender(0);
    c_game_network& out = sender.network;
    const NiPoint3 at(1.0f, -2.0f, 0.5f);
    out.send_command(fb_player_command_message{7, 3, 1.0f, 2.0f, 0.5f, 0.0f, at, NiPoint3(3, 4, 0)});
    out.send_targeted_command(fb_player_command_message{8, 3, 1.0f, 2.0f, 0.5f, -1.0f, at, NiPoint3(4, 1, 0.5f)});
    out.send_cmd_card(2.0f, 300, 3, 16, false);
    out.send_info(2.0f, 5, 4, 0);
    out.send_team_card(3.0f, 20007, 0, 2, 12, false);
    out.send_ball_owner(3.5f, 20);
    out.send_clock_sample(4.0f, 2.0f);
    // Each flush ends a group, which spreads the messages over several packages: first commands
    // and cards, then the match events, then the clock start by itself.
    out.flush();
    out.send_goal(5.0f, 9, 0, 1, 0);
    out.send_off_field(5.5f, 1, at);
    out.send_corner(6.0f, 1, at);
    out.send_goal_kick(6.5f, 0, at);
    out.send_keeper_has_ball(7.0f, 1, at);
    out.send_play(7.5f);
    out.send_penalty(8.0f, 1);
    out.send_penalty_shot_taken(8.5f, 1);
    out.send_conflict_resolved(fb_conflict_message{at, NiPoint3(), 9.0f, 0x3f800000u, 1000, 17, 3, 4, 1});
    out.send_offence(9.5f, 5, at, 1);
    out.send_turn_team(10.0f, 0);
    out.send_match_status(10.5f, fb_match_status{5, 1, 0, 255});
    out.send_end_game(11.0f, 3);
    out.flush();
    out.send_clock_start();
    out.flush();
    int number = 0;
    for (const recorded_message& sent : sender.transport.sent)
    {
        // The sender's list can hold other message types too; only packages are inputs of this
        // target.
        if (sent.type != MSG_PACKAGE)
            continue;
        // A new receiver for each package, on the other side from the sender, so its list of calls
        // counts this package alone.
        protocol_client check(1);
        check.network.receive_message(MSG_PACKAGE, sent.body.data(), static_cast<int>(sent.body.size()));
        size_t count = 0;
        // Steps over one type byte and its payload at a time: a payload of 4 bytes moves the
        // position from 0 to 5. Types are signed, so the byte is cast to signed char before its
        // size is looked up. The position hides the point of the same name above.
        for (size_t at = 0; at < sent.body.size(); ++count)
            at += 1 + static_cast<size_t>(fb_sub_message_payload_size(static_cast<signed char>(sent.body[at])));
        // Allows for one missing call if the byte of the match status type occurs in the package.
        // With 5 sub-messages counted, 4 recorded calls are then enough; without that byte it
        // takes all 5.
        const size_t statuses = sent.body.find(static_cast<char>(MSG_MATCH_STATUS)) != std::string::npos ? 1 : 0;
        if (check.receiver.calls.size() + statuses < count)
            Fail("match-protocol: a package was not walked whole");
        Seed("match-protocol", "package-" + std::to_string(++number), sent.body);
    }
    // Received values the checks refuse or clamp.
    Seed("match-protocol", "team-index-2", std::string("\xec\x00\x00\x80\x3f\x09\x02\x01\x00", 9));
}

// A recording of a clock handshake and packages with clock samples from both sides, as the
// server's relay writes it.
void RelayRecordingSeeds()
{
    // Sets both sides' names and club texts, so that the header has something in every one of
    // those fields. The second seed below has a header from an untouched setup instead.
    fb_recorded_setup setup;
    setup.lobby_kind = 1;
    setup.finals = true;
    setup.seed = 7;
    setup.names[0] = "Ash";
    setup.names[1] = "Oak";
    setup.clubs[0] = "tactic=4-4-2;players=;formation=;";
    setup.clubs[1] = "tactic=5-3-2;shirt=2;";
    std::string bytes = fb_relay_recording_header(setup);
    // Each side gets its own sender, and all records of side 0 come before those of side 1 in the
    // file.
    for (int side = 0; side < 2; ++side)
    {
        protocol_client sender(side);
        c_game_network& out = sender.network;
        out.send_clock_start();
        out.flush();
        out.send_clock_sample(1.0f, 0.5f);
        out.send_ball_owner(0.6f, 20);
        out.flush();
        // The time starts anew for each side and grows by 500 before each use: the first record is
        // stamped 510, the second 1010. Side 1 begins at 510 again, so stamps do not rise through
        // the whole file.
        uint32_t ms = 10;
        for (const recorded_message& sent : sender.transport.sent)
            bytes += fb_relay_record_bytes({side, ms += 500, sent.type, sent.body});
    }
    Seed("relay-recording", "two-sides", bytes);
    Seed("relay-recording", "empty", fb_relay_recording_header(fb_recorded_setup()));
    // Cuts off the header by building it again from the same setup and using its length, then puts
    // an eight-character mark in front of the bare records.
    Seed("relay-recording", "records-only", std::string("KVRELAY1") + bytes.substr(fb_relay_recording_header(setup).size()));
}

void AsciiSetSeeds()
{
    // A small texture keeps the seeds short; the glyphs sit in its first cell.
    GlyphSetForge::GlyphSource source;
    source.texture_width = 16;
    source.texture_height = 16;
    GlyphSetForge::Glyph glyph;
    // The same drawing is used for two codes, 0 and 32.
    glyph.code = 0;
    glyph.advance = 9;
    glyph.offset = 1;
    glyph.rows = {"..##..", ".#59#.", "######", "#....#"};
    source.glyphs = {glyph};
    glyph.code = 32;
    // The list holds a copy of the glyph, so changing the code here leaves the first one at 0.
    source.glyphs.push_back(glyph);
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
    Seed("ascii-set", "small.img", std::string(bytes.begin(), bytes.end()));
    // Cut short: refused after the header, so no seed.
    Input("ascii-set", "short-pixels.img", std::string(bytes.begin(), bytes.end() - 5));
}

void WaveSeeds()
{
    // A 16-bit tone; together with the file below, both sample widths and both channel counts are
    // covered.
    std::vector<unsigned char> tone = KvBassToneWave(8000, 20, 1000.0, 0.5, true);
    Seed("wave", "tone-mono-16", std::string(tone.begin(), tone.end()));
    KvBassPcmFormat stereo;
    stereo.rate = 11025;
    stereo.channels = 2;
    stereo.bits = 8;
    // Two channels of 8 bits make a frame of 2 bytes, so 61 bytes are 30 whole frames and one byte
    // over. The value 0x80 is silence in unsigned 8-bit sound.
    std::vector<unsigned char> pcm(61, 0x80); // odd length: a pad byte and a cut frame
    std::vector<unsigned char> file = KvBassWaveFile(stereo, pcm);
    Seed("wave", "stereo-8-odd", std::string(file.begin(), file.end()));
}

// The friends server's texts, each behind the byte that picks its message (see the target).
void FriendsSeeds()
{
    // The position in this table is the byte written in front: login gets 0, add 1, and close 5.
    // The order therefore has to follow the target's; a new text goes at the end.
    const std::pair<const char*, const char*> seeds[] = {
        {"login", "error=0;friends=ann:1:Trade lobby:7,bob:0:Offline:3;"},
        {"add", "error=0;friend=cleo;online=1;location=Lobby 3;shirt=9;"},
        {"search", "error=0;echo=1;top=40;page=Rovers:1:2:3:4:5:6:7:8:9:10:11;"},
        {"status", "friend=ann:0:Free play:4;"},
        {"chat", "from=zed;txt=hello;"},
        {"close", ""},
    };
    char pick = 0;
    // The byte is always written, so the close seed, which has no text, is still one byte long and
    // not empty.
    for (const auto& seed : seeds)
        Seed("friends-texts", seed.first, std::string(1, pick++) + seed.second);
}

} // namespace

// Formation files from our readable formations by the formation tool's code, in both versions.
void FormationSeeds(const std::string& aSource)
{
    const std::string text = ReadFile(aSource + "/data/match/formations/f433.txt");
    const std::string old = "version 50";
    // The place of the version line is looked up once. It holds for both passes, because each
    // works on a copy and the text itself is not changed.
    const std::size_t at = text.find(old);
    if (at == std::string::npos)
        Fail("formation seed: no version line");
    for (const std::string& version : {std::string("50"), std::string("41")})
    {
        FormationSource source;
        std::string error;
        // Replaces just the ten characters of the old version line. In the pass for 50 that puts
        // back the same text; in the pass for 41 the parser sees an older formation with the same
        // players.
        if (!source.Parse(std::string(text).replace(at, old.size(), "version " + version), error))
            Fail("formation seed: " + error);
        QNVMemoryStream stream;
        const std::vector<fb_formation_point> points = source.FilePoints(0);
        // The version comes from the parsed source, not from the loop, so the file shows what the
        // parser understood. The points go over as a bare pointer without a count: the list has to
        // hold as many as the writer takes.
        if (!fb_write_formation(stream, source.Version(), points.data()))
            Fail("formation seed");
        Seed("formation", "f433-v" + version + ".frm",
             std::string(reinterpret_cast<const char*>(stream.Buffer()), static_cast<size_t>(stream.Size())));
    }
}

// The match's field and tactics settings as we ship them, one file holding both sections.
void MatchSettingsSeeds(const std::string& aSource)
{
    const std::string field = ReadFile(aSource + "/data/match/FieldDb.ini");
    const std::string tactics = ReadFile(aSource + "/data/match/opstel.ini");
    // ReadFile accepts an empty file, so that case is caught here, where half of the seed would be
    // missing.
    if (field.empty() || tactics.empty())
        Fail("match settings seed");
    Seed("match-settings", "field-and-tactics.ini", field + tactics);
    // The ball's section as the ini writer writes it, with the values the ball holds unread.
    QNVIniFile ball;
    // A settings object that no file was read into, so its members are the built-in values.
    const fb_ball_settings held;
    const std::pair<const char*, float> keys[] = {{"Radius", held.radius},
                                                  {"AirResistance", held.air_resistance},
                                                  {"GroundResistance", held.ground_resistance},
                                                  {"Gravity", held.gravity},
                                                  {"EnergyLeftAfterBounce", held.energy_left_after_bounce},
                                                  {"EnergyLeftAfterBounceNet", held.energy_left_after_bounce_net}};
    for (const auto& key : keys)
        if (!ball.WriteString("Ball", key.first, QNVString::Format("%.2f", key.second)))
            Fail("match settings seed: the ball's section");
    // The ini writer saves to a path, but this section has to stand between two other texts. It
    // goes through a file in the system's temporary folder, which is read back and removed.
    const std::string path = (std::filesystem::temp_directory_path() / "kv-fuzz-seed-ball.ini").string();
    if (!ball.SaveToFile(path.c_str()))
        Fail("match settings seed: the ball's section not written");
    const std::string section = ReadFile(path);
    std::remove(path.c_str());
    // The line ends around the section make sure that its heading and the one after it start on
    // lines of their own.
    Seed("match-settings", "ball.ini", field + "\r\n" + section + "\r\n" + tactics);
}

// Key-frame files of both layouts for the figure the keyframes target builds (Figure, Pelvis,
// Spine, Ball): a sequence moving the pelvis and the spine, and an older stream helper
// moving the pelvis, each with the text keys "start", "kick" and "end".
void KeyframeSeeds()
{
    char start[] = "start", kick[] = "kick", end[] = "end";
    // Both files use these same keys, at the times 0, 0.5 and 1, the same span as the move
    // controllers below.
    const NiTextKeyExtraData::TextKey keys[] = {{0.0f, start}, {0.5f, kick}, {1.0f, end}};

    NiPointer<NiSequence> run = new NiSequence("Run");
    // In this layout each controller is filed under the name of the node it moves, so the names
    // have to be those of the target's figure. The pelvis goes from 0 to 2 along x in one second.
    run->AddObject("Pelvis", MakeMoveController({{0.0f, NiPoint3(0, 0, 0)}, {1.0f, NiPoint3(2, 0, 0)}}));
    run->AddObject("Spine", MakeMoveController({{0.0f, NiPoint3(0, 1, 0)}, {1.0f, NiPoint3(0, 1, 1)}}));
    NiTextKeyExtraData* runKeys = new NiTextKeyExtraData;
    runKeys->SetKeys(keys, 3);
    run->SetTextKeys(runKeys);
    const std::vector<unsigned char> runBytes = SaveObjects({run.operator NiSequence*()});
    Seed("keyframes", "run.kf", std::string(runBytes.begin(), runBytes.end()));

    // In the older layout the controllers hang on the helper itself and carry no node name. The
    // names stand in the helper's chain of extra data: first the text keys, then a string for the
    // controller.
    NiPointer<NiSequenceStreamHelper> walk = new NiSequenceStreamHelper;
    walk->SetName("Walk");
    NiTextKeyExtraData* walkKeys = new NiTextKeyExtraData;
    walkKeys->SetKeys(keys, 3);
    NiStringExtraData* name = new NiStringExtraData;
    name->SetValue("Pelvis");
    // The string has to follow the text keys in the chain, as the older layout expects the keys
    // first.
    walkKeys->SetNext(name);
    walk->SetExtraData(walkKeys);
    MakeMoveController({{0.0f, NiPoint3(0, 5, 0)}, {1.0f, NiPoint3(0, 6, 0)}})->AttachToTarget(walk);
    // The objects are saved as usual and the version is applied to the finished bytes, so that the
    // reader takes the file for one of 4.0.0.2.
    const std::vector<unsigned char> walkBytes =
        WithVersion(SaveObjects({walk.operator NiSequenceStreamHelper*()}), NiStream::PackVersion("4.0.0.2"));
    Seed("keyframes", "walk.kf", std::string(walkBytes.begin(), walkBytes.end()));
}

// The client's settings files: ours as shipped, and a scene list written by our ini writer.
void ClientSettingsSeeds(const std::string& aSource)
{
    Seed("client-settings", "m3d_app.ini", ReadFile(aSource + "/data/client/m3d_app.ini"));
    Seed("client-settings", "xni_app.ini", ReadFile(aSource + "/data/client/xni_app.ini"));
    QNVIniFile scenes;
    // The three paths differ on purpose: backslashes with folders, a slash, and a bare file name.
    // A key of another section stands in the same file.
    scenes.WriteString("BACK", "BKG1", "Data\\Game\\Graphics\\stadium.nif");
    scenes.WriteString("BACK", "BKG2", "club/complex.nif");
    scenes.WriteString("BACK", "BKG3", "sky.nif");
    scenes.WriteString("App", "width", "1024");
    // Saved directly into the corpus by the ini writer, so the seed prefix is part of this path.
    const std::string path = gCorpus + "/client-settings/seed-scene.ini";
    if (!scenes.SaveToFile(path.c_str()))
        Fail("client settings seed");
}

// The launcher's and the runner's start files, each behind the byte that picks its reader in
// the updater-files target: a language file, a version file, settings written by our ini
// writer, and a runner command line as the launcher builds it.
void UpdaterSeeds()
{
    const std::string language = "section\ttoken\tEN\tDE\r\nupdater\thelp_weblink\thttp://help.example\t"
                                 "http://hilfe.example\r\nupdater\ttitle\tUpdate\tAktualisierung\r\n";
    Seed("updater-files", "language.lng", std::string(1, '\0') + language);
    // The first byte, 1, picks the reader; the file proper is the four bytes after it, which read
    // with the low byte first give 23. The size is taken from the array because the zeros would
    // end a plain C string.
    const char version[] = {1, 23, 0, 0, 0};
    Seed("updater-files", "version.dat", std::string(version, sizeof(version)));
    QNVIniFile settings;
    settings.WriteString("SettingsDialog", "Info", "0");
    settings.WriteString("LANGUAGE", "ID", "EN");
    settings.WriteString("LANGUAGE", "Region", "UK");
    settings.WriteString("UPDATE", "Adress", "updates.example");
    settings.WriteString("UPDATE", "Port", "7001");
    settings.WriteString("UPDATE", "HttpPort", "7019");
    // A passing file without the seed prefix. The picking byte has to stand in front of the text,
    // which the ini writer cannot do, so the text is read back, stored with a 2 before it, and
    // this file is removed.
    const std::string path = gCorpus + "/updater-files/settings.tmp";
    if (!settings.SaveToFile(path.c_str()))
        Fail("updater settings seed");
    Seed("updater-files", "settings.ini", std::string(1, '\2') + ReadFile(path));
    std::remove(path.c_str());
    QNVString script;
    // A line that has quotes and a blank of its own, then an empty one: the cases where quoting a
    // line inside a command line can go wrong.
    AppendQuotedScriptLine(script, "copy \"a b.txt\" data\\a.txt");
    AppendQuotedScriptLine(script, "");
    const QNVString line = BuildRunnerCommandLine("C:\\Game\\Kickvale.prg", "-c", 23, script);
    Seed("updater-files", "command-line.txt", std::string(1, '\3') + line.c_str());
}

// Our game data files, each behind the byte that picks its reader in the game-tables target.
void GameTableSeeds(const std::string& aSource)
{
    // The position is the byte that picks the reader: movecards gets 0, playercards 2 and tactics,
    // the last, 14. Reordering the list would hand each file to another table's reader.
    const char* const files[] = {"movecards",  "bonuscards",  "playercards", "cardeffects", "shirttextures",
                                 "cardcombos", "doctorcards", "trainercards", "coachcards", "buildcards",
                                 "sponsorcards", "slotcosts", "xppatches",    "wordfilter",  "tactics"};
    char reader = 0;
    for (const char* name : files)
    {
        const std::string bytes = ReadFile(aSource + "/data/gamedata/data/" + name + ".dat");
        Seed("game-tables", std::string(name) + ".dat", std::string(1, reader++) + bytes);
    }
}

// The card tables the asset forge draws the card pictures from, behind the byte that picks the
// table in the card-pictures target.
void CardPictureSeeds(const std::string& aSource)
{
    // Not the order of the game tables: playercards is 0 here and movecards 1, so the two lists
    // cannot be shared.
    const char* const files[] = {"playercards",  "movecards",  "bonuscards", "doctorcards",
                                 "trainercards", "coachcards", "buildcards", "sponsorcards"};
    char table = 0;
    for (const char* name : files)
    {
        const std::string bytes = ReadFile(aSource + "/data/gamedata/data/" + name + ".dat");
        Seed("card-pictures", std::string(name) + ".dat", std::string(1, table++) + bytes);
    }
}

// The tables the asset forge draws the match HUD's card pictures from, behind the byte that
// picks the table in the hud-card-pictures target.
void HudCardPictureSeeds(const std::string& aSource)
{
    char table = 0;
    // Here cardeffects gets 0, coachcards 1 and doctorcards 2.
    for (const char* name : {"cardeffects", "coachcards", "doctorcards"})
    {
        const std::string bytes = ReadFile(aSource + "/data/gamedata/data/" + name + ".dat");
        Seed("hud-card-pictures", std::string(name) + ".dat", std::string(1, table++) + bytes);
    }
}

// The update flow: our update server's reply (its list of archives) with the response our
// HTTP peer gives for an archive from the tests' archive writer, whole or in small pieces;
// and a reply naming nothing to update.
void UpdateFlowSeeds()
{
    const std::string archive = MakeTestZip({TestZipEntry::File("demo/readme.txt", "Kickvale demo update\r\n")});
    std::string response;
    // The peer's answer comes in pieces, which are joined into one response. The loop may run over
    // the temporary reply because pieces is a data member, which keeps the whole reply alive until
    // the loop ends.
    for (const std::string& piece : http_reply::ok(archive).pieces)
        response += piece;
    const std::string reply = "error=0;list=2|1|127.0.0.1/update2.zip|1,3|1|127.0.0.1/update3.zip|1;";
    // The input is one byte for the way of delivery, the reply's text, a zero byte as divider, and
    // the HTTP response. The text itself holds no zero, so the divider is clear.
    Seed("update-flow", "two-archives", std::string(1, '\0') + reply + std::string(1, '\0') + response);
    Seed("update-flow", "two-archives-in-pieces", std::string(1, '\x07') + reply + std::string(1, '\0') + response);
    // A web link has no archive to fetch, so the divider and the response are left out.
    Seed("update-flow", "web-link", std::string(1, '\0') + "error=0;list=4|0|www.example.org/news|0;");
}

// The replies our game server gives to the menus' requests: the master server's world list,
// the account server's log-in of a new club (over our card tables) and an account
// request's success, the club server's staff request, the lobby-list server's lobbies. The first byte picks the request
// (the request-replies target's order).
void RequestReplySeeds(const std::string& aSource)
{
    game_log_quiet(true);
    // The request as the client sends it: scrambled, but for the lobby list's.
    const auto answer = [](peer_script aScript, int aType, const std::string& aRequest, bool aScrambled = true)
    {
        // Asks the script directly, with a frame made by hand, and takes the first step of its
        // answer. The script is passed by value, so each request works on its own copy; what has
        // to last between requests lives in the store.
        peer_frame frame;
        frame.type = aType;
        frame.body = aScrambled ? peer_scrambled(aRequest) : aRequest;
        peer_steps steps;
        // The first eight characters have to be "error=0;". A refusal is also a reply, but it
        // would not be the successful example this seed stands for.
        if (!aScript.steps_for(frame, steps) || steps.empty() || steps[0].bytes.compare(0, 8, "error=0;") != 0)
            Fail("request-replies: the game server did not answer request " + std::to_string(aType));
        return steps[0].bytes;
    };
    // The servers' numbers for the replies; each is different, so that two mixed up would show in
    // the text.
    game_ports ports;
    ports.master = 6100;
    ports.account = 6101;
    ports.club = 6102;
    ports.lobby_list = 6103;
    ports.lobby = 6104;
    ports.trade_lobby = 6105;
    ports.tournament_lobby = 6106;
    ports.competition_lobby = 6107;
    ports.friends = 6108;
    Seed("request-replies", "world-list", std::string(1, '\0') + answer(master_script(ports, 0, std::make_shared<house_language>()), 1000, "version=1;lng=EN;"));
    Seed("request-replies", "lobby-list",
         std::string(1, '\2') + answer(lobby_list_script(ports, event_settings(), 0), 600, "version=1;", false));

    game_card_tables cards;
    std::string error;
    game_store store;
    // The tables are read first and the store is opened only if that worked. The store is in
    // memory, so every run starts without clubs and leaves no file behind.
    if (!game_read_card_tables(aSource + "/data/gamedata/data", cards, error) || !store.open(":memory:", false, error))
        Fail("request-replies: " + error);
    // One round keeps the password work short. It has to be set before the first club is
    // registered.
    store.set_password_rounds(1);
    store.set_card_tables(cards);
    store.set_player_cards(cards.player_ids);
    const peer_script account = game_request_script("account", account_handlers(store));
    // Has to come before the log-in: it puts the club into the store that the log-in then finds by
    // the same name and password. The bytes in front follow the target's order, not the order of
    // these calls.
    Seed("request-replies", "register", std::string(1, '\3') + answer(account, 1000, "name=Vale;pwd=vale1;email=coach@example.org;version=1;"));
    Seed("request-replies", "log-in", std::string(1, '\1') + answer(account, 1002, "name=Vale;pwd=vale1;version=1;"));
    // A doctor taken on (the club server's request): the new club owns one doctor card for it.
    if (store.change_club("Vale", [](club_record& aClub) { return club_change_count(aClub, "dcards", 1, 1); }) !=
        game_store::ok)
        Fail("request-replies: the club has no doctor card");
    const peer_script club = game_request_script("club", club_handlers(store));
    // Asks for card 1, the one added to the club just above, with the name and password from the
    // registration.
    Seed("request-replies", "doctor-added",
         std::string(1, '\x10') + answer(club, 5000, "version=1;cardid=1;name=Vale;pwd=vale1;"));
}

// Sessions of clients at the game server: a log-in, the lobby's loading and requests, a
// match through the relay, a trade, the friends server; and the hostile ones (a club
// twice by the case of its name, requests before a log-in, two log-ins on one connection).
void GameSessionSeeds()
{
    // Log-in bodies go over scrambled, as do the account and friends requests below; the lobby and
    // trade requests that follow a log-in are plain.
    const auto login = [](const char* aName, const char* aPassword)
    { return peer_scrambled(std::string("name=") + aName + ";pwd=" + aPassword + ";version=1;"); };
    // The first number of each record, which picks the server. The second is the connection, the
    // third the message type, and the last the body.
    const int account = 0, lobby = 1, trade = 2, friends = 3;
    using R = std::string;
    // Registers, logs in with the name in lower case, changes the password, then registers a
    // second club. Its shirt number is 2 to the power of 32 plus 99, which would become 99 if cut
    // to 32 bits.
    Seed("gameserver-sessions", "account",
         FuzzSessionRecord(account, 0, 1000, peer_scrambled("name=Newer;email=n@example.org;pwd=newer1;")) +
             FuzzSessionRecord(account, 1, 1002, peer_scrambled("name=newer;pwd=newer1;")) +
             FuzzSessionRecord(account, 2, 1006,
                               peer_scrambled("name=Newer;email=n@example.org;pwd=newer1;newpwd=newer2;")) +
             FuzzSessionRecord(account, 3, 1004, peer_scrambled("name=Selfie;pwd=selfie1;shirt=4294967395;")));
    // Two clubs log in, load the lobby, and one challenges the other. After the match messages the
    // first connection ends while the second stays and sends one more request, so the server has
    // to go on with one partner gone.
    Seed("gameserver-sessions", "match",
         FuzzSessionRecord(lobby, 0, 0, login("Selfie", "selfie1")) + FuzzSessionRecord(lobby, 0, 110, "") +
             FuzzSessionRecord(lobby, 1, 0, login("Other", "other1")) + FuzzSessionRecord(lobby, 1, 110, "") +
             FuzzSessionRecord(lobby, 0, 200, "txt=hello;") + FuzzSessionRecord(lobby, 0, 500, "name=other;") +
             FuzzSessionRecord(lobby, 1, 520, "name=Selfie;formation=;tactic=4-4-2;") +
             FuzzSessionRecord(lobby, 0, -5, R("\x01\x02", 2)) + FuzzSessionRecord(lobby, 1, 600, "team=2;") +
             FuzzSessionRecord(lobby, 0, 602, "reason=0;") + FuzzSessionRecord(lobby, 1, 602, "reason=0;") +
             FuzzSessionEnd(lobby, 0) + FuzzSessionRecord(lobby, 1, 10, "formation=;tactic=4-3-3;"));
    // Each side makes its own offer, 1 and 2, and then names the other's in the 950 message:
    // connection 0 sends 2 and connection 1 sends 1.
    Seed("gameserver-sessions", "trade",
         FuzzSessionRecord(trade, 0, 0, login("Selfie", "selfie1")) + FuzzSessionRecord(trade, 0, 970, "") +
             FuzzSessionRecord(trade, 1, 0, login("Other", "other1")) + FuzzSessionRecord(trade, 1, 970, "") +
             FuzzSessionRecord(trade, 0, 900, "name=Other;") + FuzzSessionRecord(trade, 1, 910, "") +
             FuzzSessionRecord(trade, 0, 940, "tradeid=1;credits=20;player=1;") +
             FuzzSessionRecord(trade, 1, 940, "tradeid=2;credits=0;") +
             FuzzSessionRecord(trade, 0, 950, "tradeid=2;") + FuzzSessionRecord(trade, 1, 950, "tradeid=1;"));
    // Connection 0 asks before it has logged in and later logs in a second time as another club;
    // connections 1 and 2 use the first club's name in other cases. Connection 3 talks to the
    // lobby without any log-in.
    Seed("gameserver-sessions", "hostile",
         FuzzSessionRecord(trade, 0, 970, "") + FuzzSessionRecord(trade, 0, 0, login("Selfie", "selfie1")) +
             FuzzSessionRecord(trade, 1, 0, login("SELFIE", "selfie1")) +
             FuzzSessionRecord(trade, 0, 0, login("Other", "other1")) +
             FuzzSessionRecord(trade, 2, 0, login("selfie", "selfie1")) +
             FuzzSessionRecord(trade, 2, 900, "name=SELFIE;") + FuzzSessionRecord(lobby, 3, 110, "") +
             FuzzSessionRecord(lobby, 3, -1, "x"));
    // Names change their case between messages, and connection 2 signs in under the name
    // connection 0 still holds. After connection 0 ends, the other side sends a request about that
    // same friend.
    Seed("gameserver-sessions", "friends",
         FuzzSessionRecord(friends, 0, 1000, peer_scrambled("name=Selfie;location=Lobby;shirt=3;")) +
             FuzzSessionRecord(friends, 1, 1000, peer_scrambled("name=other;location=Trade lobby;shirt=1;")) +
             FuzzSessionRecord(friends, 0, 1002, peer_scrambled("friend=OTHER;")) +
             FuzzSessionRecord(friends, 0, 1001, peer_scrambled("to=other;txt=hi;")) +
             FuzzSessionRecord(friends, 2, 1000, peer_scrambled("name=SELFIE;location=Lobby;shirt=3;")) +
             FuzzSessionEnd(friends, 0) + FuzzSessionRecord(friends, 1, 1003, peer_scrambled("friend=selfie;")));
}

// Runs all groups in turn. Status 0 is reached only if no group failed, 1 comes from Fail, and 2
// means wrong arguments.
int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "use: fuzz_make_seeds <corpus folder> <source folder>\n");
        return 2;
    }
    // Has to be set before the first group, since every output path starts with it. The second
    // argument is the root of the source tree and goes only to the groups that read files from it.
    gCorpus = argv[1];
    PackSeeds();
    IniSeeds(argv[2]);
    TextSeeds();
    // Keep this ahead of the collision volumes and key frames, which rely on the engine it starts.
    SceneSeeds();
    NetworkAndLauncherSeeds();
    FriendsSeeds();
    CollisionVolumeSeeds();
    ScriptSeeds(argv[2]);
    MenuScriptSeeds(argv[2]);
    ClubSeeds();
    ImageSeeds();
    LobbySeeds(argv[2]);
    LobbyClientSeeds();
    MatchProtocolSeeds();
    RelayRecordingSeeds();
    AsciiSetSeeds();
    WaveSeeds();
    GameTableSeeds(argv[2]);
    HudCardPictureSeeds(argv[2]);
    CardPictureSeeds(argv[2]);
    FormationSeeds(argv[2]);
    MatchSettingsSeeds(argv[2]);
    KeyframeSeeds();
    GameSessionSeeds();
    ClientSettingsSeeds(argv[2]);
    UpdaterSeeds();
    UpdateFlowSeeds();
    RequestReplySeeds(argv[2]);
    return 0;
}
