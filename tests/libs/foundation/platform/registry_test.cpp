/*
 * Runs the registry key class against a real key under the current user, with a guard that deletes
 * the key around each case. Values written through the class are read back through a second,
 * read-only object. Where a case needs a value with an unusual type or size, it stores it through
 * a raw Windows handle to the same key and reads it with the class.
 */
#include <doctest/doctest.h>

#include "libs/foundation/platform/QNVRegistryKey.h"
#include "libs/foundation/text/QNVString.h"

#include <windows.h>

namespace
{

// The cases share this path, so they depend on the guard and must not run at the same time.
const char* const kTestPath = "Software\\KickvaleTests\\RegistryKey";

// Removes the test key (and its parent when empty) before and after each case.
struct TestKeyGuard
{
    TestKeyGuard() { Remove(); }
    ~TestKeyGuard() { Remove(); }
    static void Remove()
    {
        // The child has to go first, since RegDeleteKeyA refuses a key that still has subkeys. The
        // results are ignored because a missing key is the normal state before a case.
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestPath);
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\KickvaleTests");
    }
};

} // namespace

TEST_SUITE("registry")
{
    TEST_CASE("a writable open creates the key; text and integer values read back")
    {
        TestKeyGuard guard;
        // Opening without write access must not create the key; null is the answer for a missing
        // one.
        CHECK(QNVRegistryKey::Open(HKEY_CURRENT_USER, kTestPath, false) == nullptr);

        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kTestPath, true);
        REQUIRE(key != nullptr);
        CHECK(key->IsOpen());
        CHECK(key->WriteString("Name", "Kickvale Player"));
        CHECK(key->WriteString("Empty", ""));
        CHECK(key->WriteInt("Width", 1024));
        CHECK(key->WriteInt("Negative", -5));
        CHECK(QNVRegistryKey::Close(key));

        QNVRegistryKey* read = QNVRegistryKey::Open(HKEY_CURRENT_USER, kTestPath, false);
        REQUIRE(read != nullptr);
        CHECK(read->ReadString("Name", "d") == "Kickvale Player");
        CHECK(read->ValueSize("Name") == 16); // the text and its terminator
        // A stored empty text is a real value and wins over the default "d".
        CHECK(read->ReadString("Empty", "d") == "");
        CHECK(read->ReadInt("Width", 0) == 1024);
        CHECK(read->ReadInt("Negative", 0) == -5);
        // Integers are stored as four-byte values, which is why a text read of "Width" below falls
        // back to its default.
        CHECK(read->ValueSize("Width") == 4);

        // A missing value or one of another type gives the default.
        CHECK(read->ReadString("Missing", "d") == "d");
        CHECK(read->ReadInt("Missing", 7) == 7);
        CHECK(read->ValueSize("Missing") == 0);
        CHECK(read->ReadString("Width", "d") == "d");
        CHECK(read->ReadInt("Name", 7) == 7);

        // A read-only key refuses writes.
        CHECK_FALSE(read->WriteString("Name", "changed"));
        CHECK(read->ReadString("Name", "d") == "Kickvale Player");
        CHECK(QNVRegistryKey::Close(read));
        CHECK_FALSE(QNVRegistryKey::Close(nullptr));
    }

    TEST_CASE("expandable texts are expanded; odd sizes give the default")
    {
        TestKeyGuard guard;
        QNVRegistryKey* key = QNVRegistryKey::Open(HKEY_CURRENT_USER, kTestPath, true);
        REQUIRE(key != nullptr);
        // This changes the environment of the test process itself, which is where the expansion
        // below looks the variable up.
        REQUIRE(SetEnvironmentVariableA("KV_REGISTRY_TEST", "C:\\Games"));

        HKEY raw = nullptr;
        // The raw handle lets the test choose type and byte count freely, which it needs for the
        // malformed values below.
        REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, kTestPath, 0, KEY_ALL_ACCESS, &raw) == ERROR_SUCCESS);
        const char expand[] = "%KV_REGISTRY_TEST%\\Kickvale";
        RegSetValueExA(raw, "Folder", 0, REG_EXPAND_SZ, (const BYTE*)expand, sizeof(expand));
        // A text stored without its terminator, and a 2-byte integer.
        RegSetValueExA(raw, "Unterminated", 0, REG_SZ, (const BYTE*)"abc", 3);
        const unsigned short shortValue = 9;
        RegSetValueExA(raw, "Short", 0, REG_DWORD, (const BYTE*)&shortValue, 2);
        RegCloseKey(raw);

        CHECK(key->ReadString("Folder", "d") == "C:\\Games\\Kickvale");
        // The three stored bytes carry no end mark, so the reader has to supply one itself.
        CHECK(key->ReadString("Unterminated", "d") == "abc");
        // Two bytes are too few for an integer value, so the default 7 comes back and not the
        // stored 9.
        CHECK(key->ReadInt("Short", 7) == 7);
        QNVRegistryKey::Close(key);
    }

    TEST_CASE("an existing key opens for writing without creating one, and empty values exist")
    {
        TestKeyGuard guard;
        CHECK(QNVRegistryKey::OpenExisting(HKEY_CURRENT_USER, kTestPath) == nullptr);
        HKEY probe = nullptr;
        // Asks Windows directly, to show that the failed open above left no key behind.
        CHECK(RegOpenKeyExA(HKEY_CURRENT_USER, kTestPath, 0, KEY_READ, &probe) != ERROR_SUCCESS);
        if (probe)
            RegCloseKey(probe);

        // Creates the key and closes it at once, so that OpenExisting has something to find.
        QNVRegistryKey::Close(QNVRegistryKey::Open(HKEY_CURRENT_USER, kTestPath, true));
        QNVRegistryKey* key = QNVRegistryKey::OpenExisting(HKEY_CURRENT_USER, kTestPath);
        REQUIRE(key != nullptr);
        CHECK(key->IsWritable());
        CHECK_FALSE(key->ValueExists("Blob"));
        CHECK(key->WriteInt("Width", 800));
        CHECK(key->ValueExists("Width"));

        HKEY raw = nullptr;
        REQUIRE(RegOpenKeyExA(HKEY_CURRENT_USER, kTestPath, 0, KEY_ALL_ACCESS, &raw) == ERROR_SUCCESS);
        RegSetValueExA(raw, "Blob", 0, REG_BINARY, nullptr, 0); // a value of no bytes
        RegCloseKey(raw);
        // ValueSize gives 0 for a missing value as well as for an empty one, so ValueExists is the
        // call that tells them apart.
        CHECK(key->ValueExists("Blob"));
        CHECK(key->ValueSize("Blob") == 0);
        QNVRegistryKey::Close(key);
    }
}
