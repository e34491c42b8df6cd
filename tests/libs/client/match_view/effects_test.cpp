// The match's small effects: the assist circles' shared cache (refused radii, nearby requests
// sharing a ring, the geometry limit), the ring's shape and colours, the ball's trail laid
// along its path, and the footballer's bonus ring from its seeded spawner.
#include "libs/client/match_view/effects/assist_circle_cache.h"
#include "libs/client/match_view/effects/ball_particle_spawner.h"
#include "libs/client/match_view/effects/player_particles.h"
#include "libs/engine/core/geometry/NiTriBasedGeomData.h"
#include "libs/engine/core/properties/NiAlphaProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

#include <doctest/doctest.h>

#include <cmath>
#include <limits>
#include <vector>

TEST_CASE("assist circle cache: refused radii, nearby requests share a ring, geometries up to the maximum")
{
    // doctest runs the test case again from the top for each subcase, so each one starts with an
    // empty cache.
    AssistCircleCachePtr cache = new AssistCircleCache(AssistCircleCache::kSceneMaximum, nullptr);

    SUBCASE("an outer radius not beyond the inner one, or a negative inner one, gives none")
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        // NaN compares false with everything, so the last two rows would slip through a check that
        // merely refuses an outer radius less than or equal to the inner one.
        const float refused[][2] = {{1.0f, 1.0f}, {1.0f, 0.5f}, {-0.5f, 1.0f}, {nan, 1.0f}, {0.0f, nan}};
        for (const auto& radii : refused)
        {
            CAPTURE(radii[0]);
            CAPTURE(radii[1]);
            CHECK(cache->Get(radii[0], radii[1]) == nullptr);
        }
        // A refused request must leave no entry behind, or it would use up room in the cache.
        CHECK(cache->GetEntryCount() == 0);
    }

    SUBCASE("(1.0, 1.5) and (1.1, 1.6) use one entry; each circle draws its own clone of it")
    {
        NiPointer<AssistCircle> first = cache->Get(1.0f, 1.5f);
        NiPointer<AssistCircle> second = cache->Get(1.1f, 1.6f);
        REQUIRE(first != nullptr);
        REQUIRE(second != nullptr);
        CHECK(cache->GetEntryCount() == 1);
        // Both radii are 0.1 from the first ring's, near enough to share its entry, yet the circle
        // still reports the radii it was asked for.
        CHECK(second->GetInner() == doctest::Approx(1.1f));
        CHECK(second->GetOuter() == doctest::Approx(1.6f));
        const NiTriangles* cached = cache->GetEntry(0)->m_spGeometry;
        REQUIRE(first->GetNode() != nullptr);
        REQUIRE(second->GetNode() != nullptr);
        // Separate nodes let each circle be placed on its own, while the vertices exist once.
        CHECK(first->GetNode() != cached);
        CHECK(first->GetNode() != second->GetNode());
        // A clone shares the geometry data.
        CHECK(first->GetNode()->GetModelData() == cached->GetModelData());
        // 0.2 apart is no longer near.
        cache->Get(1.2f, 1.5f);
        // The outer radius equals the first ring's, so the inner one alone, 1.2 against 1.0, was
        // enough for a new entry.
        CHECK(cache->GetEntryCount() == 2);
    }

    SUBCASE("the 26th distinct ring gets an entry but no geometry, so its circle draws nothing")
    {
        // Outer radii from 1.0 to 13.0 in steps of 0.5, too far apart to share an entry. Each
        // circle is dropped at the end of its pass, but its entry keeps the geometry, so all 25
        // still count toward the maximum.
        for (int i = 0; i < 25; ++i)
        {
            NiPointer<AssistCircle> circle = cache->Get(0.0f, 1.0f + 0.5f * static_cast<float>(i));
            REQUIRE(circle != nullptr);
            CHECK(circle->GetNode() != nullptr);
        }
        NiPointer<AssistCircle> late = cache->Get(0.0f, 100.0f);
        REQUIRE(late != nullptr);
        // The circle itself exists, so whoever draws it has to test its node and not just the
        // pointer.
        CHECK(late->GetNode() == nullptr);
        CHECK(cache->GetEntryCount() == 26);
        CHECK(cache->GetEntry(25)->m_spGeometry == nullptr);
        // An earlier ring is still found and drawn.
        NiPointer<AssistCircle> again = cache->Get(0.0f, 1.0f);
        CHECK(again->GetNode() != nullptr);
        // Finding the ring with radius 1.0 again added no entry, even with the geometries used up.
        CHECK(cache->GetEntryCount() == 26);
    }
}

TEST_CASE(
    "assist circle ring: six vertices a segment from +y toward +x, alternating alphas, additive and never sorted")
{
    const AssistCircleDesc desc = AssistCircleCache::Describe(0.0f, 1.0f);
    NiPointer<NiTriangles> ring = BuildAssistCircleRing(desc, nullptr);
    REQUIRE(ring != nullptr);
    const NiTriBasedGeomData* data = static_cast<const NiTriBasedGeomData*>(ring->GetModelData());
    // Corners are not shared between triangles: 32 segments of two triangles with three corners
    // each make 192 vertices and 64 triangles.
    REQUIRE(data->GetVertexCount() == 6 * 32);
    CHECK(data->GetTriangleCount() == 64);

    // Segment 0 spans 0 to 2 pi / 32 from +y: (r0 at b), (r1 at a), (r0 at a), (r1 at b),
    // (r1 at a), (r0 at b); an inner radius of 0 puts the inner corners on the centre.
    const float b = 6.2831853f / 32.0f;
    // The angle runs from +y toward +x, so x is the sine and y the cosine. At a = 0 the outer
    // corner is (0, 1); at b, about 0.196, it is about (0.195, 0.981).
    const NiPoint3 expected[6] = {NiPoint3(0, 0, 0), NiPoint3(0, 1, 0),
                                  NiPoint3(0, 0, 0), NiPoint3(std::sin(b), std::cos(b), 0),
                                  NiPoint3(0, 1, 0), NiPoint3(0, 0, 0)};
    for (int i = 0; i < 6; ++i)
    {
        CAPTURE(i);
        CHECK(data->GetVertices()[i].x == doctest::Approx(expected[i].x).epsilon(1e-4));
        CHECK(data->GetVertices()[i].y == doctest::Approx(expected[i].y).epsilon(1e-4));
        CHECK(data->GetVertices()[i].z == 0.0f);
    }
    // The last segment closes the ring at +y.
    CHECK(data->GetVertices()[6 * 31].x == doctest::Approx(0.0f).epsilon(1e-4));

    // With two colours the segments alternate: alpha 0.1, 0.2, 0.1, ...
    for (int segment = 0; segment < 32; ++segment)
        for (int corner = 0; corner < 6; ++corner)
        {
            // The colour goes by segment and not by vertex, so the six corners of a segment have
            // the same alpha and there is no fade inside it.
            CAPTURE(segment);
            CHECK(data->GetColors()[6 * segment + corner].a == doctest::Approx(segment % 2 ? 0.2f : 0.1f));
        }

    const NiAlphaProperty* alpha =
        static_cast<const NiAlphaProperty*>(ring->FindPropertyByType(NiProperty::ALPHA));
    REQUIRE(alpha != nullptr);
    CHECK(alpha->GetAlphaBlending());
    // A destination factor of one adds the ring to what is already drawn. Sums do not depend on
    // the order of drawing, so overlapping rings need no sorting.
    CHECK(alpha->GetFlagsField(15, 5) == NiAlphaProperty::ALPHA_ONE);
    CHECK(alpha->GetFlagsBit(1u << 13));
    const NiZBufferProperty* depth =
        static_cast<const NiZBufferProperty*>(ring->FindPropertyByType(NiProperty::ZBUFFER));
    REQUIRE(depth != nullptr);
    // Tested but not written: nearer things hide the ring, while the ring never hides what is
    // drawn after it.
    CHECK(depth->GetZBufferTest());
    CHECK_FALSE(depth->GetZBufferWrite());

    // Three colours run vertex by vertex; no segment or too many give none.
    AssistCircleDesc three = desc;
    // With three colours the vertex number modulo 3 picks one: vertex 4 takes colour 1, the green
    // one, and each triangle carries all three.
    three.m_kColours = {NiColorA(1, 0, 0, 1), NiColorA(0, 1, 0, 1), NiColorA(0, 0, 1, 1)};
    NiPointer<NiTriangles> striped = BuildAssistCircleRing(three, nullptr);
    CHECK(striped->GetModelData()->GetColors()[4].g == 1.0f);
    AssistCircleDesc none = desc;
    none.m_iSegments = 0;
    CHECK(BuildAssistCircleRing(none, nullptr) == nullptr);
    // 20000 segments would need 120000 vertices, more than a 16-bit index can reach.
    none.m_iSegments = 20000;
    CHECK(BuildAssistCircleRing(none, nullptr) == nullptr);
}

namespace
{
// A ball trail system as the ball builds it: pool 1000, capacity 200, the trail spawner.
struct TrailFixture
{
    TrailFixture(int capacity = 200)
        : spawner(new BallParticleSpawner)
        , system(new NiSimpleParticleSystem(new NiSimpleParticlePool(1000), capacity))
    {
        // The system calls the spawner during its own update; the fixture keeps a second pointer
        // so that tests can move the ball and switch modes.
        system->m_spSpawner = spawner;
    }
    // The ball at the place, then one system update a 60th of a second on.
    void step(const NiPoint3& ball)
    {
        // The place must be set before the update, which lays the sparks between the last known
        // place and this one. The time moves on afterwards, so the first update runs at 10.
        spawner->set_position(ball);
        system->UpdateAt(now);
        now += 0.02f;
    }
    std::vector<float> live_x() const
    {
        std::vector<float> xs;
        for (unsigned int i = 0; i < system->GetLiveCount(); ++i)
            xs.push_back(system->GetLive(i)->m_kPosition.x);
        return xs;
    }
    NiPointer<BallParticleSpawner> spawner;
    NiPointer<NiSimpleParticleSystem> system;
    float now = 10.0f;
};
} // namespace

TEST_CASE("ball trail: sparks every 0.1 along the path, none before a known place or while stopping")
{
    TrailFixture trail;

    SUBCASE("a ball moving 0.25 lays three sparks at 0.1, 0.2 and 0.3; one standing still lays none")
    {
        // The first place has no earlier one to walk from; it is just remembered.
        trail.step(NiPoint3(0, 0, 0.11f));
        CHECK(trail.system->GetLiveCount() == 0);
        trail.step(NiPoint3(0.25f, 0, 0.11f));
        const std::vector<float> xs = trail.live_x();
        // The walk takes steps of 0.1 until it has reached or passed the ball: 0.1 and 0.2 fall
        // short of 0.25, 0.3 is the first beyond it.
        REQUIRE(xs.size() == 3);
        CHECK(xs[0] == doctest::Approx(0.1f));
        CHECK(xs[1] == doctest::Approx(0.2f));
        CHECK(xs[2] == doctest::Approx(0.3f));
        CHECK(trail.system->GetLive(2)->m_kPosition.z == doctest::Approx(0.11f));
        // The walk goes on from the last spark, 0.05 beyond the ball.
        CHECK(trail.spawner->GetPrevious().x == doctest::Approx(0.3f));
        // The ball has now come to where the walk ended, so nothing is left to lay. Had the walk
        // restarted from the ball's old place at 0.25, this move would have laid another spark.
        trail.step(NiPoint3(0.3f, 0, 0.11f));
        CHECK(trail.system->GetLiveCount() == 3);
    }

    SUBCASE("the first update after a mode switch lays none; stopping modes lay none and keep the last point")
    {
        trail.step(NiPoint3(0, 0, 0));
        // Switching the mode forgets the known place. Without that, the jump from 0 to 5 would
        // draw a line of 50 sparks.
        trail.spawner->SetMode(0);
        trail.step(NiPoint3(5, 0, 0));
        CHECK(trail.system->GetLiveCount() == 0);
        trail.step(NiPoint3(5.35f, 0, 0));
        // From 5 to 5.35 the walk lays 5.1, 5.2, 5.3 and 5.4.
        CHECK(trail.system->GetLiveCount() == 4);
        trail.spawner->SetMode(1);
        trail.step(NiPoint3(6, 0, 0));
        trail.step(NiPoint3(7, 0, 0));
        CHECK(trail.system->GetLiveCount() == 4);
        // The first update after the switch took 6 as the known place; the second one, still
        // stopping, did not move it to 7.
        CHECK(trail.spawner->GetPrevious().x == doctest::Approx(6.0f));
    }

    SUBCASE("a full system lays no more, but the walk still reaches the ball; a broken position lays none")
    {
        TrailFixture small(5);
        small.step(NiPoint3(0, 0, 0));
        small.step(NiPoint3(1.0f, 0, 0));
        CHECK(small.system->GetLiveCount() == 5);
        // Ten steps were due and five found room. The walk still went to the end, so sparks freed
        // later do not go to a stretch the ball has long left.
        CHECK(small.spawner->GetPrevious().x == doctest::Approx(1.0f));

        trail.step(NiPoint3(0, 0, 0));
        // Steps of 0.1 would never arrive at infinity, nor at 1e30, where adding 0.1 no longer
        // changes a float; such a walk must not begin.
        trail.step(NiPoint3(std::numeric_limits<float>::infinity(), 0, 0));
        trail.step(NiPoint3(1e30f, 0, 0));
        CHECK(trail.system->GetLiveCount() == 0);
    }
}

TEST_CASE(
    "bonus particle ring: seeded sparks on the ring that do not fall; stopping grows and speeds the turn")
{
    // Builds a fresh ring from the seed and gives it the same four update times on each call, so
    // that the seed is the one thing that differs.
    auto positions = [](unsigned int seed)
    {
        NiPointer<PlayerParticles> ring = PlayerParticles::create(200, seed);
        NiSimpleParticleSystem* system = ring->GetSystem();
        for (int i = 0; i < 4; ++i)
            system->UpdateAt(1.0f + 0.02f * static_cast<float>(i));
        std::vector<NiPoint3> spots;
        for (unsigned int i = 0; i < system->GetLiveCount(); ++i)
            spots.push_back(system->GetLive(i)->m_kPosition);
        return spots;
    };
    const std::vector<NiPoint3> first = positions(7);
    // Guards the comparisons below: two empty lists would be equal and prove nothing.
    REQUIRE(first.size() > 10);
    CHECK(positions(7) == first);
    CHECK(positions(8) != first);

    NiPointer<PlayerParticles> ring = PlayerParticles::create(200, 3);
    NiSimpleParticleSystem* system = ring->GetSystem();
    system->UpdateAt(0.0f);
    system->UpdateAt(0.02f);
    REQUIRE(system->GetLiveCount() > 0);
    for (unsigned int i = 0; i < system->GetLiveCount(); ++i)
    {
        const NiSimpleParticle* spark = system->GetLive(i);
        // The ring has not been moved yet, and the distance is taken in the ground plane, so it is
        // the ring's own radius.
        const float radius = std::sqrt(spark->m_kPosition.x * spark->m_kPosition.x +
                                       spark->m_kPosition.y * spark->m_kPosition.y);
        CHECK(radius >= 0.5f - 1e-4f);
        CHECK(radius <= 0.6f + 1e-4f);
        CHECK(spark->m_kPosition.z >= 0.0f);
        CHECK(spark->m_kPosition.z <= 0.3f + 1e-4f);
        // No gravity: the rising speed stays what the spawner gave.
        CHECK(spark->m_kVelocity.z >= 4.0f);
    }
    // The place is only stored here; the node takes it over in the next update.
    ring->GetUpdater()->set_position(NiPoint3(3, 4, 0));
    system->UpdateAt(0.04f);
    NiAVObject* node = system->GetGeometry();
    CHECK(node->GetTranslate().x == 3.0f);
    CHECK(node->GetScale() == doctest::Approx(1.0f).epsilon(0.11));

    // Turned by 5 radians a second while spawning; told to stop, the ring grows toward eleven
    // times its size and turns toward three times as fast until the spawner finishes.
    auto turn_rate = [&](float from, float to)
    {
        // Must be a copy, since the update changes the node's rotation. For a rotation the
        // transpose is the inverse, so before transposed times after is the turn made in between.
        // The angle comes back between -pi and pi, so the interval must be short: at 15 radians a
        // second, 0.05 seconds give 0.75. The node's last update must have been at the time passed
        // as from.
        const NiMatrix3 before = node->GetRotate();
        system->UpdateAt(to);
        const NiMatrix3 step = before.TransposeTimes(node->GetRotate());
        return std::fabs(std::atan2(step.GetEntry(1, 0), step.GetEntry(0, 0))) / (to - from);
    };
    CHECK(turn_rate(0.04f, 0.1f) == doctest::Approx(5.0f).epsilon(0.01));
    ring->GetSpawner()->SetMode(1);
    float t = 0.1f, last_scale = 0.0f, last_rate = 0.0f;
    // The spawner leaves mode 1 by itself; the time limit only keeps the test from running forever
    // if it does not.
    while (ring->GetSpawner()->GetMode() == 1 && t < 10.0f)
    {
        const float rate = turn_rate(t, t + 0.05f);
        t += 0.05f;
        // Asked again because the update just made may have finished the spawner. Leaving that
        // frame out keeps last_scale and last_rate at the values of the last frame that was still
        // stopping.
        if (ring->GetSpawner()->GetMode() == 1)
        {
            CHECK(node->GetScale() > last_scale);
            last_scale = node->GetScale();
            last_rate = rate;
        }
    }
    CHECK(ring->GetSpawner()->GetMode() == 2);
    CHECK(last_scale > 10.5f);
    CHECK(last_scale < 11.2f);
    CHECK(last_rate > 14.0f);
    // Three times the 5 radians a second measured above is 15, approached from below and not
    // exceeded.
    CHECK(last_rate <= 15.0f);
}
