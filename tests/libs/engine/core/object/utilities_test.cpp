/*
 * Checks separate engine helpers, mostly by feeding them literal values and comparing with results
 * worked out by hand: ray and sphere, pixel-format fields, path text, draw order, value pairs,
 * bounding volumes and start-up. Two tests depend on global state. One expects the bounding volume
 * registry to be empty, and the other runs the engine start-up, whose selected routines and
 * default properties stay in place after it.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/scene/BoundingVolume.h"
#include "libs/engine/core/scene/NiDrawOrder.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/object/NiEngineUtilities.h"
#include "libs/engine/core/stream/NiFullPath.h"
#include "libs/engine/core/math/NiPoint2.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/math/NiTransformRoutines.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <cstring>
#include <string>

TEST_SUITE("engine core")
{
    TEST_CASE("ray against sphere")
    {
        const NiBound kSphere(NiPoint3(0, 0, 0), 1);
        struct Case
        {
            NiPoint3 kOrigin, kDir;
            bool bHit;
        };
        // The last ray touches the unit sphere in one point: it passes (0, 1, 0) after 2.5 of its
        // steps, at a distance of exactly 1, and that counts as a hit. Its direction has length 2,
        // so directions need not be normalised.
        const Case aCases[] = {
            {NiPoint3(0, 0, 0.5f), NiPoint3(1, 0, 0), true}, // starts inside
            {NiPoint3(-5, 0, 0), NiPoint3(1, 0, 0), true},
            {NiPoint3(-5, 0, 0), NiPoint3(-1, 0, 0), false}, // points away
            {NiPoint3(-5, 2, 0), NiPoint3(1, 0, 0), false},  // passes beside
            {NiPoint3(-5, 1, 0), NiPoint3(2, 0, 0), true},   // grazes, any ray length
        };
        for (const Case& c : aCases)
            CHECK(RayHitsSphere(c.kOrigin, c.kDir, kSphere) == c.bHit);
    }

    TEST_CASE("pixel-format channel fields")
    {
        // Four widths of 6 bits each, starting at bit 8: channel c begins at 8 + 6 * c, the last
        // at bit 26.
        unsigned int uiDescriptor = (8u << 8) | (8u << 14) | (8u << 20) | (8u << 26);
        for (unsigned int c = 0; c < 4; ++c)
            CHECK(NiPixelFormatChannelWidth(uiDescriptor, c) == 8);
        // The shifts are packed more tightly, 5 bits each from bit 0, which is enough for values
        // up to 31.
        unsigned int uiShifts = 16u | (8u << 5) | (0u << 10) | (24u << 15);
        CHECK(NiPixelFormatChannelShift(uiShifts, 0) == 16);
        CHECK(NiPixelFormatChannelShift(uiShifts, 1) == 8);
        CHECK(NiPixelFormatChannelShift(uiShifts, 2) == 0);
        CHECK(NiPixelFormatChannelShift(uiShifts, 3) == 24);
        // With all bits set a 6-bit field gives 63, so nothing from a neighbour leaks in. Channel
        // 4 would begin at bit 32, outside the word, and must answer 0.
        CHECK(NiPixelFormatChannelWidth(0xFFFFFFFFu, 3) == 63);
        CHECK(NiPixelFormatChannelWidth(0xFFFFFFFFu, 4) == 0);
    }

    TEST_CASE("normalised full path")
    {
        char acPath[260];
        REQUIRE(GetNormalizedFullPath("C:/Data/Scene//Tex\\\\Ball.TGA", acPath, sizeof(acPath), true));
        CHECK(std::string(acPath) == "c:\\data\\scene\\tex\\ball.tga");

        // With the last argument false the separators are still converted, but the case is kept.
        REQUIRE(GetNormalizedFullPath("C:/Data/Ball.TGA", acPath, sizeof(acPath), false));
        CHECK(std::string(acPath) == "C:\\Data\\Ball.TGA");

        // An array and not a literal, because the text is rewritten in place.
        char acText[] = "\\\\Server//Share\\\\X"; // a leading double separator stays
        NiNormalizePathText(acText);
        CHECK(std::string(acText) == "\\\\server\\share\\x");

        char acSmall[8];
        // The path needs 18 characters and a terminator, but the buffer holds 8. The call fails
        // and leaves an empty string, not a cut-off path.
        CHECK_FALSE(GetNormalizedFullPath("C:/a/long/name.txt", acSmall, sizeof(acSmall), true));
        CHECK(acSmall[0] == 0);
    }

    TEST_CASE("draw order of overlapping boxes")
    {
        NiSortBox kA = {NiPoint3(0, 0, 0), NiPoint3(2, 2, 2)};
        NiSortBox kB = {NiPoint3(3, 0, 0), NiPoint3(4, 2, 2)};
        const NiBound kBoundA(NiPoint3(0, 0, 0), 1);
        const NiBound kBoundB(NiPoint3(0, 0, 10), 1);
        const NiPoint3 kEye(0, 0, -10);
        // A spans x from 0 to 2 and B from 3 to 4, so neither can cover the other along z and no
        // order is needed.
        CHECK(CompareDrawOrder(kA, kBoundA, kB, kBoundB, kEye) == 0); // no shared x range

        kB = {NiPoint3(1, 1, 3), NiPoint3(4, 4, 5)};
        CHECK(CompareDrawOrder(kA, kBoundA, kB, kBoundB, kEye) == -1); // A wholly before B in z
        // Swapping the arguments must flip the sign, or a sort built on this comparison would
        // contradict itself.
        CHECK(CompareDrawOrder(kB, kBoundB, kA, kBoundA, kEye) == 1);

        kB = {NiPoint3(1, 1, 1), NiPoint3(4, 4, 5)}; // z ranges overlap: the spheres decide
        // A's z range 0 to 2 meets B's 1 to 5, so the boxes give no answer. The eye at z -10 is on
        // the side of A's sphere, which settles it.
        CHECK(CompareDrawOrder(kA, kBoundA, kB, kBoundB, kEye) == -1);
        CHECK(CompareDrawOrder(kB, kBoundB, kA, kBoundA, kEye) == 1);

        // Two point spheres divide at A's centre.
        const NiBound kPointA(NiPoint3(0, 0, 0), 0);
        const NiBound kPointB(NiPoint3(0, 0, 4), 0);
        CHECK(CompareDrawOrder(kA, kPointA, kB, kPointB, NiPoint3(0, 0, -1)) == -1);
        // The eye at z 1 is still closer to A's centre (1 against 3), yet the answer flips: the
        // side of the dividing point counts, not the nearer sphere.
        CHECK(CompareDrawOrder(kA, kPointA, kB, kPointB, NiPoint3(0, 0, 1)) == 1);
    }

    TEST_CASE("pairs of 32-bit values and the empty volume registry")
    {
        CHECK(kPair32Zero == NiPoint2(0, 0));
        CHECK(kPair32UnitX == NiPoint2(1, 0));
        CHECK(kPair32UnitY == NiPoint2(0, 1));

        QNVMemoryStream kBytes;
        {
            NiStream kOut;
            kOut.SetOutput(&kBytes);
            NiPoint2(0.25f, -8.0f).WritePair32(kOut);
            kOut.GetOutput().WriteInt32(6);  // a volume kind past the last
            kOut.GetOutput().WriteInt32(-1); // and one before the first
            kOut.GetOutput().WriteInt32(2);  // a valid kind without a reader
            kOut.GetOutput().WriteInt32(77);
        }
        REQUIRE(kBytes.Size() == 24);
        // Little-endian floats: 0.25 is 0x3E800000 and -8 is 0xC1000000.
        const unsigned char aucPair[8] = {0, 0, 0x80, 0x3E, 0, 0, 0, 0xC1};
        CHECK(memcmp(kBytes.Buffer(), aucPair, 8) == 0);

        kBytes.Seek(0);
        NiStream kIn;
        kIn.SetInput(&kBytes);
        NiPoint2 kPair;
        kPair.ReadPair32(kIn);
        CHECK(kPair == NiPoint2(0.25f, -8.0f));
        CHECK(ReadBoundingVolume(kIn) == nullptr);
        CHECK(kBytes.Position() == 12); // exactly the 4 bytes of the kind
        CHECK(ReadBoundingVolume(kIn) == nullptr);
        CHECK(ReadBoundingVolume(kIn) == nullptr);
        // Three kinds of 4 bytes after the 8-byte pair end at 20. A kind without a reader consumes
        // nothing beyond itself, so the 77 is still unread.
        CHECK(kBytes.Position() == 20);
        // The null results above for a valid kind hold only while no reader is registered, so that
        // condition is checked too.
        bool bEmpty = g_kBoundingVolumeRegistry.m_pfnFromSphere == nullptr;
        for (int i = 0; i < BoundingVolume::KIND_COUNT; ++i)
            bEmpty = bEmpty && g_kBoundingVolumeRegistry.m_apfnReaders[i] == nullptr;
        CHECK(bEmpty);

        // A short input leaves the pair as it was.
        kBytes.Seek(22);
        NiStream kShort;
        kShort.SetInput(&kBytes);
        // Only 2 of the 8 bytes are left. The old values must survive, and the failure is reported
        // by the stream.
        kPair.ReadPair32(kShort);
        CHECK(kPair == NiPoint2(0.25f, -8.0f));
        CHECK(kShort.GetInput().Failed());
    }

    TEST_CASE("engine start-up selects the routines once")
    {
        NiEngineStartup();
        CHECK(NiIsEngineStarted());
        CHECK(bool(g_pfnTransformPoints));
        NiEngineStartup(); // a second call changes nothing
        CHECK(NiIsEngineStarted());
        // The default properties exist from start-up on: a property state made later adds none
        // to the live objects, as the game client's leak report counts them.
        const int before = NiRefObject::GetTotalObjectCount();
        {
            // Start-up has to come before the count is taken. The state refers to the shared
            // default instead of creating its own, and is itself released at the end of the block.
            NiPropertyStatePtr spState = new NiPropertyState;
            CHECK(spState->GetProperty(NiProperty::ZBUFFER) ==
                  NiPropertyState::GetDefault(NiProperty::ZBUFFER));
        }
        CHECK(NiRefObject::GetTotalObjectCount() == before);
    }
}
