// Moves one 5,000-triangle mesh against another and prints moving tests per second, once
// triangle pair by triangle pair and once through the two meshes' box trees, and the ratio.
// Half the placements touch within the step, half pass beside with a gap the bounding
// spheres do not see. Triangle mode visits every pair of a passing placement, so it stops
// after about ten seconds and reports the tests it finished.
// Run: BUILD_DIR=<build> scripts/bench.sh collision
#include "libs/engine/core/collision/OBBTree.h"
#include "libs/engine/core/collision/TriangleSweepTest.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

const int kTests = 10000;
const int kCells = 50; // 50 x 50 quads, two triangles each
const double kTriangleModeBudget = 10.0;

struct Mesh
{
    std::vector<NiPoint3> kVertices;
    std::vector<unsigned short> kTriangles;
    unsigned short Count() const { return static_cast<unsigned short>(kTriangles.size() / 3); }
    unsigned short VertexCount() const { return static_cast<unsigned short>(kVertices.size()); }
};

// A gently waved 10 x 10 sheet at height z.
Mesh Sheet(float z, float fWave)
{
    Mesh kMesh;
    for (int j = 0; j <= kCells; ++j)
    {
        for (int i = 0; i <= kCells; ++i)
        {
            const float fBump = ((i + j) % 4 == 0) ? fWave : 0.0f;
            kMesh.kVertices.push_back(NiPoint3(i * 0.2f, j * 0.2f, z + fBump));
        }
    }
    for (int j = 0; j < kCells; ++j)
    {
        for (int i = 0; i < kCells; ++i)
        {
            const unsigned short v = static_cast<unsigned short>(j * (kCells + 1) + i);
            const unsigned short w = static_cast<unsigned short>(v + kCells + 1);
            kMesh.kTriangles.insert(kMesh.kTriangles.end(), {v, static_cast<unsigned short>(v + 1),
                                                             static_cast<unsigned short>(w + 1)});
            kMesh.kTriangles.insert(kMesh.kTriangles.end(), {v, static_cast<unsigned short>(w + 1), w});
        }
    }
    return kMesh;
}

// Placement k: an offset of the moving sheet (touching for even k, beside for odd k).
NiPoint3 Placement(int k)
{
    const float fShift = static_cast<float>(k % 97) * 0.05f;
    if (k % 2 == 0)
        return NiPoint3(fShift, 5.0f - fShift, 0.0f);
    return NiPoint3(10.5f + fShift * 0.1f, fShift, 0.0f);
}

bool TriangleModeTest(const Mesh& kA, const std::vector<NiPoint3>& kB, const Mesh& kShape,
                      const NiPoint3& kVel, float fStep)
{
    const NiPoint3 kStill(0, 0, 0);
    TriangleSweepTest kTest;
    for (unsigned int i = 0; i < kA.Count(); ++i)
    {
        const unsigned short* a = &kA.kTriangles[i * 3];
        for (unsigned int j = 0; j < kShape.Count(); ++j)
        {
            const unsigned short* b = &kShape.kTriangles[j * 3];
            kTest.Setup(kA.kVertices[a[0]], kA.kVertices[a[1]], kA.kVertices[a[2]], kStill, kB[b[0]],
                        kB[b[1]], kB[b[2]], kVel);
            if (kTest.Test(fStep))
                return true;
        }
    }
    return false;
}

} // namespace

int main()
{
    const Mesh kA = Sheet(0.0f, 0.05f);
    const Mesh kB = Sheet(0.5f, -0.05f);
    const NiPoint3 kVel(0, 0, -1);
    const float fStep = 1.0f;

    // Box-tree mode: the moving sheet's tree follows its transform.
    OBBTree kTreeA(kA.Count(), kA.kTriangles.data(), kA.VertexCount(), kA.kVertices.data(),
                   kA.kVertices.data(), 1);
    OBBTree kTreeB(kB.Count(), kB.kTriangles.data(), kB.VertexCount(), kB.kVertices.data(),
                   kB.kVertices.data(), 1);
    kTreeA.SetTime(fStep);
    kTreeB.SetTime(fStep);
    kTreeB.SetVelocity(kVel);
    int iTreeHits = 0;
    auto kStart = std::chrono::steady_clock::now();
    for (int k = 0; k < kTests; ++k)
    {
        NiTransform kPlace;
        kPlace.m_Translate = Placement(k);
        kTreeB.SetTransform(kPlace);
        iTreeHits += kTreeA.TestCollision(kTreeB, -1, -1) ? 1 : 0;
    }
    const double fTreeSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();

    // Triangle mode: every pair, stopping at the first that touches.
    std::vector<NiPoint3> kMoved(kB.kVertices.size());
    int iTriangleTests = 0, iTriangleHits = 0;
    kStart = std::chrono::steady_clock::now();
    double fTriangleSeconds = 0.0;
    for (int k = 0; k < kTests && fTriangleSeconds < kTriangleModeBudget; ++k)
    {
        const NiPoint3 kOffset = Placement(k);
        for (size_t v = 0; v < kMoved.size(); ++v)
            kMoved[v] = kB.kVertices[v] + kOffset;
        iTriangleHits += TriangleModeTest(kA, kMoved, kB, kVel, fStep) ? 1 : 0;
        ++iTriangleTests;
        fTriangleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
    }

    const double fTreeRate = kTests / fTreeSeconds;
    const double fTriangleRate = iTriangleTests / fTriangleSeconds;
    std::printf("collision: two meshes of %u triangles\n", kA.Count());
    std::printf("box-tree mode: %d tests (%d touching) in %.3f s, %.1f tests/s\n", kTests, iTreeHits,
                fTreeSeconds, fTreeRate);
    std::printf("triangle mode: %d tests (%d touching) in %.3f s, %.1f tests/s\n", iTriangleTests,
                iTriangleHits, fTriangleSeconds, fTriangleRate);
    std::printf("box tree / triangles: %.1f x\n", fTreeRate / fTriangleRate);
    return 0;
}
