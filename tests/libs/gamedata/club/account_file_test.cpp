/*
 * Writes a club's account record to memory and to disk, reads it back, and damages the bytes on
 * purpose to see that reading fails in order. SacBytes gives the plain layout, while save_account
 * puts the record in a scrambled file below the program folder, named after the account. The tests
 * on disk work in scratch folders, and set_program_folder has to come before an account is saved
 * or loaded. The last test also scans the folder and groups the accounts it finds by world.
 */
#include "libs/gamedata/club/c_account_data.h"
#include "tests/TestWorkFolder.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Sets the log-in fields and leaves the blocked list alone, so a club can be filled again for
// another account.
void FillLogin(c_account_data& aClub, const char* aName, const char* aWorld)
{
    aClub.account_name = aName;
    aClub.email = "coach@example.org";
    aClub.password = "secret";
    aClub.world_name = aWorld;
    aClub.file_flag = 1;
    aClub.lobby_status_flag = 0;
}

// Copies the bytes out, because the stream and its buffer end with this function.
std::vector<unsigned char> SacBytes(const c_account_data& aClub)
{
    QNVMemoryStream stream;
    REQUIRE(aClub.write_sac(&stream));
    return std::vector<unsigned char>(stream.Buffer(), stream.Buffer() + stream.Size());
}

} // namespace

TEST_CASE("account file: layout, round trip and damaged files")
{
    c_account_data club;
    FillLogin(club, "Abc", "Alpha");
    club.blocked.add("zed");
    club.blocked.add("Amy");
    // AMY equals Amy when case is ignored, so the list keeps two names and the first spelling.
    // Sorting puts Amy before zed although it was added later.
    club.blocked.add("AMY");

    const std::vector<unsigned char> bytes = SacBytes(club);
    // Integers take four bytes, lowest first: format 1, then one byte for the flag, then length 3
    // and the name. The closing 17 is the length of the e-mail address that follows.
    const unsigned char expected[] = {1, 0, 0, 0, 1, 3, 0, 0, 0, 'A', 'b', 'c', 17, 0, 0, 0};
    REQUIRE(bytes.size() > sizeof expected);
    CHECK(std::vector<unsigned char>(bytes.begin(), bytes.begin() + sizeof expected) ==
          std::vector<unsigned char>(expected, expected + sizeof expected));

    c_account_data back;
    REQUIRE(back.read_sac_buffer(bytes.data(), static_cast<int>(bytes.size())));
    CHECK(back.file_flag == 1);
    CHECK(back.account_name == "Abc");
    CHECK(back.email == "coach@example.org");
    CHECK(back.password.IsEmpty()); // not kept on disk
    CHECK(back.world_name == "Alpha");
    CHECK(back.lobby_status_flag == 0);
    REQUIRE(back.blocked.Count() == 2);
    CHECK(back.blocked.Key(0) == "Amy");
    CHECK(back.blocked.contains("ZED"));
    // Setting the password again makes the record equal to the saved one, and writing it must then
    // give the same bytes.
    back.password = "secret";
    CHECK(SacBytes(back) == bytes);

    // Every cut of the file fails cleanly and keeps what was read.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
    {
        c_account_data partial;
        CHECK_FALSE(partial.read_sac_buffer(bytes.data(), static_cast<int>(cut)));
    }
    // Lengths and counts beyond the data.
    std::vector<unsigned char> damaged = bytes;
    // The name length starts at byte 5, after four bytes of format and one of flag, and this is
    // its lowest byte.
    damaged[5] = 0xFF; // name length 255
    CHECK_FALSE(back.read_sac_buffer(damaged.data(), static_cast<int>(damaged.size())));
    damaged = bytes;
    // Byte 8 is the highest byte of the same length, so 0x80 sets the sign bit.
    damaged[8] = 0x80; // negative name length
    CHECK_FALSE(back.read_sac_buffer(damaged.data(), static_cast<int>(damaged.size())));
    damaged = bytes;
    // The file ends with the blocked names: a four-byte count, then twice a four-byte length with
    // three letters. Going back 7 + 7 + 4 bytes from the end finds the count, and the next check
    // confirms it reads 2.
    const size_t count_at = bytes.size() - (4 + 3) - (4 + 3) - 4;
    REQUIRE(damaged[count_at] == 2);
    // This sets the highest byte of the count, giving 0x7F000002. Such a count must be refused
    // without a name being kept.
    damaged[count_at + 3] = 0x7F; // two billion blocked names
    CHECK_FALSE(back.read_sac_buffer(damaged.data(), static_cast<int>(damaged.size())));
    CHECK(back.blocked.Count() == 0);
    CHECK_FALSE(back.read_sac_buffer(nullptr, 4));
    CHECK_FALSE(back.read_sac(nullptr));
    CHECK_FALSE(club.write_sac(nullptr));

    club.blocked.remove("amy");
    CHECK_FALSE(club.blocked.contains("Amy"));
}

TEST_CASE(
    "saving an account makes the missing accounts folders, and fails cleanly where a file is in the way")
{
    TestScratchFolder scratch("fresh install");
    // The scratch folder has no Data folder yet, so the save has to make both levels itself.
    const QNVString program = scratch.Root().string().c_str();
    c_account_data club;
    club.set_program_folder(program);
    FillLogin(club, "Abc", "Alpha");
    REQUIRE(club.save_account("Abc"));
    // The file name is the hex code of each letter in lower case: a is 61, b is 62, c is 63. This
    // is why loading "abc" below finds the account saved as "Abc".
    CHECK(std::filesystem::is_regular_file(scratch.Root() / "Data" / "Accounts" / "616263.sac"));
    c_account_data loaded;
    loaded.set_program_folder(program);
    REQUIRE(loaded.load_account("abc"));
    CHECK(loaded.world_name == "Alpha");

    // A plain file named like either folder: no save, nothing made below it.
    for (const char* blocker : {"Data", "Data/Accounts"})
    {
        const std::string blocker_name = blocker;
        CAPTURE(blocker_name);
        TestScratchFolder blocked("blocked");
        // For Data/Accounts the Data folder must exist first, or the blocking file could not be
        // written. For Data the parent is the scratch folder itself.
        std::filesystem::create_directories((blocked.Root() / blocker).parent_path());
        blocked.Write(blocker, "not a folder");
        club.set_program_folder(blocked.Root().string().c_str());
        CHECK_FALSE(club.save_account("Abc"));
        // The file in the way must still be a file, so a failed save neither deletes nor replaces
        // it.
        CHECK(std::filesystem::is_regular_file(blocked.Root() / blocker));
    }
}

TEST_CASE("account files are saved in the accounts folder by hex name")
{
    TestScratchFolder scratch("accounts");
    const QNVString program = scratch.Root().string().c_str();
    std::filesystem::create_directories(scratch.Root() / "Data" / "Accounts");

    c_account_data club;
    club.set_program_folder(program);
    // The starting value shows that a refused name leaves the output untouched.
    QNVString path = "unchanged";
    CHECK_FALSE(club.path_for_account("", &path));
    CHECK(path == "unchanged");
    CHECK_FALSE(club.path_for_account("Abc", nullptr));
    REQUIRE(club.path_for_account("Abc", &path));
    CHECK(path == program + "\\Data\\Accounts\\616263.sac");
    QNVString lower;
    REQUIRE(club.path_for_account("abc", &lower));
    CHECK(lower == path);

    FillLogin(club, "Abc", "Alpha");
    club.blocked.add("Rival");
    REQUIRE(club.save_account("Abc"));
    CHECK(std::filesystem::exists(scratch.Root() / "Data" / "Accounts" / "616263.sac"));

    c_account_data loaded;
    loaded.set_program_folder(program);
    loaded.credits = 5;
    REQUIRE(loaded.load_account("ABC"));
    CHECK(loaded.credits == 0); // reset first
    CHECK(loaded.account_name == "Abc");
    CHECK(loaded.world_name == "Alpha");
    CHECK(loaded.blocked.contains("rival"));
    CHECK_FALSE(loaded.load_account("Nobody"));
    // The record is reset before the file is looked for, so a failed load also wipes the account
    // loaded just before.
    CHECK(loaded.account_name.IsEmpty());

    // The file is scrambled on disk.
    QNVFileStream plain;
    REQUIRE(plain.OpenRead(path));
    int format = 0;
    REQUIRE(plain.ReadInt(format));
    CHECK(format != 1);
    plain.Close();

    // Two accounts of Alpha, one of Beta, and a damaged file that is skipped.
    c_account_data other;
    other.set_program_folder(program);
    // The world differs from Alpha only in case and must land in the same group.
    FillLogin(other, "Bee", "alpha");
    REQUIRE(other.save_account("Bee"));
    FillLogin(other, "Cee", "Beta");
    REQUIRE(other.save_account("Cee"));
    QNVXORFileStream broken;
    // The name fits the pattern and the format number is right, but nothing follows it, so reading
    // fails and the scan goes on.
    REQUIRE(broken.OpenWrite(program + "\\Data\\Accounts\\6464.sac"));
    REQUIRE(broken.WriteInt(1));
    broken.Close();
    QNVXORFileStream notes;
    // The name contains .sac but does not end with it, so it is not an account file.
    REQUIRE(notes.OpenWrite(program + "\\Data\\Accounts\\notes.sac.txt"));
    notes.Close();

    c_saved_account_list saved;
    saved.scan(program);
    // Count gives the number of worlds, not of accounts: three readable accounts form two groups.
    CHECK(saved.Count() == 2);
    CHECK(saved.count_group("ALPHA") == 2);
    CHECK(saved.count_group("Beta") == 1);
    CHECK(saved.count_group("Gamma") == 0);
    REQUIRE(saved.find_group("beta"));
    CHECK(saved.find_group("beta")->Key(0) == "Cee");
    saved.Clear();
    CHECK(saved.Count() == 0);
}
