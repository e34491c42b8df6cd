// NiBufferGroupSetBase: the abstract base of a renderer's set of vertex-buffer groups. Every
// operation has a do-nothing default; the renderer's own set overrides them all.
#pragma once

class NiBufferGroup;
class NiGeometryData;
class NiScreenPolygon;
class NiScreenTexture;
class NiSkinInstance;

class NiBufferGroupSetBase
{
public:
    NiBufferGroupSetBase() {}
    virtual ~NiBufferGroupSetBase() {}

    NiBufferGroupSetBase(const NiBufferGroupSetBase&) = delete;
    NiBufferGroupSetBase& operator=(const NiBufferGroupSetBase&) = delete;

    virtual NiBufferGroup* CreateGroup(unsigned int, unsigned int) { return nullptr; }
    virtual bool DestroyGroup(NiBufferGroup*) { return false; }
    virtual bool IsGroupUnused(NiBufferGroup*) { return true; }
    virtual bool PrepareScreenTexture(NiBufferGroup*, NiScreenTexture*, unsigned int) { return false; }
    virtual bool PrepareScreenPolygon(NiBufferGroup*, NiScreenPolygon*, unsigned int) { return false; }
    virtual bool PrepareGeometry(NiBufferGroup*, NiGeometryData*, NiSkinInstance*, unsigned int) { return false; }
    virtual bool ReleaseScreenTexture(NiScreenTexture*) { return false; }
    virtual bool ReleaseScreenPolygon(NiScreenPolygon*) { return false; }
    virtual bool ReleaseGeometry(NiGeometryData*, NiSkinInstance*) { return false; }
};
