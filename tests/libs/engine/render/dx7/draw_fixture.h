// Shared by the drawing tests: a windowed renderer over the fake machine, inside a frame, with
// an empty property state, and the vertices of the buffer drawn last.
#pragma once

#include "tests/libs/engine/render/dx7/fake_dx7.h"

#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"

#include <doctest/doctest.h>

#include <cstring>

struct DrawFixture
{
    DrawFixture()
    {
        spRenderer = NiDX7Renderer::Create(false, 0, 0, 0, reinterpret_cast<void*>(0x100), nullptr, nullptr);
        REQUIRE(spRenderer);
        spProperties = new NiPropertyState();
        spRenderer->SetCurrentPropertyState(spProperties);
        pkDevice = static_cast<FakeDevice7*>(spRenderer->GetDevice());
        spRenderer->BeginFrame();
    }
    ~DrawFixture()
    {
        spRenderer->EndFrame();
        spRenderer = nullptr;
    }
    FakeDX7World& World() { return kScope.m_kWorld; }
    // The floats of the last drawn buffer's vertex.
    const float* Vertex(unsigned int uiVertex) const
    {
        REQUIRE(pkDevice->m_pkLastBuffer);
        return pkDevice->m_pkLastBuffer->Floats(uiVertex);
    }
    static std::uint32_t Word(const float* pfAt)
    {
        std::uint32_t uiWord;
        std::memcpy(&uiWord, pfAt, 4);
        return uiWord;
    }

    FakeDX7Scope kScope;
    NiDX7RendererPtr spRenderer;
    NiPropertyStatePtr spProperties;
    FakeDevice7* pkDevice = nullptr;
};
