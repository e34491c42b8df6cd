// NiBufferGroupSetBase: what a renderer that keeps vertex data in buffer groups offers the
// engine: groups are made and destroyed by kind, and drawable objects get or lose their
// renderer data in a group. The defaults make nothing and release nothing.
#pragma once

class NiGeometryData;
class NiScreenPolygon;
class NiScreenTexture;
class NiSkinInstance;

// A renderer's group of vertex buffers, known to the engine by identity only.
class NiBufferGroup
{
public:
    virtual ~NiBufferGroup() = default;
};

class NiBufferGroupSetBase
{
public:
    virtual ~NiBufferGroupSetBase() = default;

    virtual NiBufferGroup* CreateGroup(unsigned int, unsigned int) { return nullptr; }
    virtual bool DestroyGroup(NiBufferGroup*) { return false; }
    virtual bool IsGroupUnused(NiBufferGroup*) { return true; }
    virtual bool PrepareScreenTexture(NiBufferGroup*, NiScreenTexture*, unsigned int) { return false; }
    virtual bool PrepareScreenPolygon(NiBufferGroup*, NiScreenPolygon*, unsigned int) { return false; }
    virtual bool PrepareGeometry(NiBufferGroup*, NiGeometryData*, NiSkinInstance*, unsigned int)
    {
        return false;
    }
    virtual bool ReleaseScreenTexture(NiScreenTexture*) { return false; }
    virtual bool ReleaseScreenPolygon(NiScreenPolygon*) { return false; }
    virtual bool ReleaseGeometry(NiGeometryData*, NiSkinInstance*) { return false; }
};
