// The loader registry of NiStream: one map from class name to create function. Names are
// kept, not copied (type-record names and other constant texts live as long as the program).
#include "libs/engine/core/stream/NiStream.h"

namespace
{

NiTStringMap<NiCreateFunction>* g_pkLoaders = nullptr;

} // namespace

int NiStream::AddLoader(const char* pcClassName, NiCreateFunction pfnCreate)
{
    if (!pcClassName)
        return 0;
    if (!g_pkLoaders)
        g_pkLoaders = new NiTStringMap<NiCreateFunction>(37, false);
    g_pkLoaders->SetAt(pcClassName, pfnCreate);
    return 0;
}

NiCreateFunction NiStream::FindLoader(const char* pcClassName)
{
    NiCreateFunction pfnCreate = nullptr;
    if (!g_pkLoaders || !pcClassName || !g_pkLoaders->GetAt(pcClassName, pfnCreate))
        return nullptr;
    return pfnCreate;
}

unsigned int NiStream::GetLoaderCount()
{
    return g_pkLoaders ? g_pkLoaders->GetCount() : 0;
}

void NiStream::RemoveAllLoaders()
{
    delete g_pkLoaders;
    g_pkLoaders = nullptr;
}
