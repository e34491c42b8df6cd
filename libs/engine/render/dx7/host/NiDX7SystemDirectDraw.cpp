// Outside Windows there is no DirectDraw: no driver is found and creation fails.
#include "libs/engine/render/dx7/NiDX7Platform.h"

namespace
{
class NoDirectDraw : public NiDX7System
{
public:
    void EnumerateDrivers(DriverCallback, void*) override {}
    NiDD7::Result CreateDirectDraw(const NiDD7::Guid*, NiDX7DDraw*& pkDirectDraw) override
    {
        pkDirectDraw = nullptr;
        return NiDD7::Code(NiDD7::ERR_GENERIC);
    }
    bool GetClientSize(void*, unsigned int& uiWidth, unsigned int& uiHeight) override
    {
        uiWidth = 0;
        uiHeight = 0;
        return false;
    }
    void ClientToScreen(void*, int&, int&) override {}
};
} // namespace

NiDX7System& NiDX7Platform::SystemDirectDraw()
{
    static NoDirectDraw s_kSystem;
    return s_kSystem;
}
